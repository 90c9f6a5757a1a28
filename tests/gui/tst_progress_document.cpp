// The progress sidecar as the editor's document commands handle it.
#include "core/drawing/progress_front_line.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_fixture.h"
#include "gui/common/command_ids.h"
#include "gui/common/document_history.h"
#include "gui/dialogs/progress_dlg.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/recent_file_list.h"
#include "support/document_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <fstream>
#include <memory>

using namespace korimo;

// Each test gets a fresh document window holding the worked example and one progress check. Since
// the dialog runs modally inside OnCommand, tests that open it queue their clicks with a timer
// first.
class TestProgressDocument : public QObject, private CDocumentWindowFixture
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(setUpDocumentWindow());
        makeWorkedExample(*m_doc);
        CProgressCheck check = checkAtDay(*m_doc, 5);
        // The check has a single entry, at 50 percent, so a test can tell the recorded check from
        // an edited one.
        check.m_entries = {percentOf(*m_doc, 2, 50)};
        m_doc->m_progressChecks = {check};
        m_doc->SetModifiedFlag(true);
    }
    void cleanup() { tearDownDocumentWindow(); }

    void saveSaveAsAndOpenCarryTheChecks()
    {
        // m_chosenFile is the answer the file dialog gives, so it has to be set before each
        // command that asks for a name.
        m_chosenFile = pathOf("plan.dat");
        QVERIFY(m_manager->OnFileSave());
        QVERIFY(QFile::exists(pathOf("plan.progress.json")));
        m_chosenFile = pathOf("copy.dat");
        QVERIFY(m_manager->OnFileSaveAs());
        QVERIFY(QFile::exists(pathOf("copy.progress.json")));

        // The document now belongs to copy.dat, so opening plan.dat really reads the first pair of
        // files back. The empty message list also shows that Save As left nothing unsaved to ask
        // about.
        const std::vector<CProgressCheck> saved = m_doc->m_progressChecks;
        QVERIFY(m_manager->OnOpenDocument(pathOf("plan.dat")));
        QVERIFY(m_messages.empty());
        QVERIFY(m_doc->m_progressChecks == saved);
        QVERIFY(!m_doc->IsModified());
    }

    void aDamagedSidecarIsToldAndTheProjectOpens()
    {
        m_chosenFile = pathOf("plan.dat");
        QVERIFY(m_manager->OnFileSave());
        // The temporary stream is closed at the end of this statement, so the nine bytes are on
        // disk before the project is opened. The text stops after the ninth byte, which is the
        // position the message must name.
        std::ofstream(pathOf("plan.progress.json").toStdString(), std::ios::trunc) << "{\"format\"";
        QVERIFY(m_manager->OnOpenDocument(pathOf("plan.dat")));
        QCOMPARE(m_messages.size(), std::size_t{1});
        QCOMPARE(m_messages[0].caption, QStringLiteral("提示"));
        QVERIFY(m_messages[0].text.startsWith(
            QStringLiteral("文件 plan.progress.json 在第 9 字节处损坏: 不是正确的 JSON")));
        // Only the checks are lost: the six works still come from plan.dat.
        QCOMPARE(m_doc->m_works.size(), std::size_t{6});
        QVERIFY(m_doc->m_progressChecks.empty());
    }

    // Floats are not stored: the command analyses first when the session has none.
    void theCommandAnalysesFirstWhenFloatsAreUnknown()
    {
        m_doc->m_bFloatsKnown = false;
        // A deliberately wrong float: the 1 expected below can then come only from a new analysis.
        m_doc->m_works[1].m_nTotalFloat = 0;
        bool shown = false;
        // OnCommand does not return while the dialog is open, so this must be queued before the
        // call; it then runs in the dialog's own event loop.
        QTimer::singleShot(0, [&shown] {
            auto *dialog = qobject_cast<CProgressDlg *>(QApplication::activeModalWidget());
            shown = dialog != nullptr;
            if (dialog)
                dialog->reject();
        });
        QVERIFY(m_manager->OnCommand(cmd::ID_WORK_PROGRESS));
        QVERIFY(shown);
        // The dialog was rejected, yet the analysis stays: cancelling discards the check, not the
        // floats.
        QVERIFY(m_doc->m_bFloatsKnown);
        QCOMPARE(m_doc->m_works[1].m_nTotalFloat, 1); // B
    }

    // Confirming the dialog is one step: Ctrl+Z brings back the checks and the front
    // line drawn from them, and the saved state with them.
    void aConfirmedCheckIsOneUndoStep()
    {
        // Makes the present state the saved one, so that undoing back to it can clear the modified
        // flag.
        m_manager->history().markSaved();
        QVERIFY(!m_doc->IsModified());
        const std::vector<CProgressCheck> before = m_doc->m_progressChecks;
        const std::vector<CPoint> lineBefore = frontLine();
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<CProgressDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTableWidget &table = *dialog->table();
            // The row is looked up by its name in column 0, so the test does not depend on the
            // order of the rows.
            for (int row = 0; row < table.rowCount(); ++row) {
                if (table.item(row, 0)->text() == QStringLiteral("C"))
                    table.item(row, CProgressDlg::kPercentColumn)->setText(QStringLiteral("100"));
            }
            // Lets whatever the cell edit has queued run before the dialog is accepted.
            QApplication::processEvents();
            dialog->accept();
        });
        QVERIFY(m_manager->OnCommand(cmd::ID_WORK_PROGRESS));
        const std::vector<CProgressCheck> after = m_doc->m_progressChecks;
        QVERIFY(after != before);
        QVERIFY(frontLine() != lineBefore);
        QVERIFY(m_doc->IsModified());
        QCOMPARE(m_frame->action(cmd::ID_EDIT_UNDO)->text(),
                 QStringLiteral("撤销 进度检查\tCtrl+Z"));

        // Qt delivers window shortcuts only to the active window, so Ctrl+Z and Ctrl+Y would go
        // nowhere before this wait succeeds.
        m_frame->show();
        QApplication::setActiveWindow(m_frame.get());
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(m_frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(m_doc->m_progressChecks == before);
        QVERIFY(frontLine() == lineBefore);
        QVERIFY(!m_doc->IsModified());
        QTest::keyClick(m_frame.get(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(m_doc->m_progressChecks == after);
        QVERIFY(m_doc->IsModified());
    }

private:
    // Computes the line afresh from the document's first check, so comparing two results shows
    // whether the drawing would change. There must be at least one check, because at(0) throws
    // otherwise; a check that cannot be evaluated gives an empty line.
    std::vector<CPoint> frontLine() const
    {
        const std::optional<CheckEvaluation> evaluation =
            ProgressPoints::evaluate(*m_doc, m_doc->m_progressChecks.at(0));
        return evaluation ? FrontLinePoints(*m_doc, *evaluation, 100) : std::vector<CPoint>();
    }
};

QTEST_MAIN(TestProgressDocument)
#include "tst_progress_document.moc"

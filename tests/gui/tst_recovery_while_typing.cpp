// The editor writes its recovery copy on a worker thread: names typed into the work
// list go on reaching the project while a copy is being written, and the copy holds
// the project as it was when the write began.
#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"
#include "core/storage/project_io.h"
#include "gated_file_output.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/shell/korimo_app.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/recovery_keeper.h"
#include "support/editor_start_fixture.h"
#include "support/qt_file_bytes.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>

using namespace korimo;

class TestRecoveryWhileTyping : public QObject, private CEditorStartFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingGoesOnWhileTheCopyIsWritten();

private:
    // A project to start with, so that no properties dialog waits for an answer.
    QString project();
    // Types name into the name cell of row and presses Enter; false without an editor.
    static bool typeName(CWorkListCtrl &list, int row, const QString &name);
};

void TestRecoveryWhileTyping::init()
{
    QVERIFY(setUpEditorStart(QMessageBox::Ok));
}

void TestRecoveryWhileTyping::cleanup()
{
    tearDownEditorStart();
}

QString TestRecoveryWhileTyping::project()
{
    CKorimoDoc doc;
    doc.DeleteContents();
    doc.m_works.append().m_strName = "A";
    doc.m_works.append().m_strName = "B";
    const bool saved =
        ProjectIo::save(doc, pathOf("p.dat").toStdString(), pathOf("ziyuan.dat").toStdString())
            .ok();
    return saved ? pathOf("p.dat") : QString();
}

bool TestRecoveryWhileTyping::typeName(CWorkListCtrl &list, int row, const QString &name)
{
    list.editName(row);
    // Editors closed before are hidden until they are deleted.
    QLineEdit *editor = nullptr;
    for (QLineEdit *line : list.findChildren<QLineEdit *>())
        if (line->isVisible())
            editor = line;
    if (!editor || !list.isEditingCell())
        return false;
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits and closes from the event loop.
    QCoreApplication::processEvents();
    return !list.isEditingCell();
}

void TestRecoveryWhileTyping::typingGoesOnWhileTheCopyIsWritten()
{
    CKorimoApp app;
    QVERIFY(app.InitInstance({project()}, true));
    const auto gate = std::make_shared<CWriteGate>();
    // Opened before the editor waits for its worker, whatever fails on the way.
    const auto opener = qScopeGuard([&] { gate->open(); });
    CRecoveryKeeper &keeper = app.recoveryKeeper();
    keeper.setFileOutput([gate] { return std::make_unique<CGatedFileOutput>(gate); });
    keeper.setIdleInterval(std::chrono::milliseconds(20));
    QSignalSpy written(&keeper, &CRecoveryKeeper::copyWritten);
    CWorkListCtrl &list = app.mainFrame().GetWorkList();

    QVERIFY(typeName(list, 0, QStringLiteral("Dig")));
    const Expected<std::string> firstCopy = ProjectFile::write(app.document());
    QVERIFY(firstCopy.ok());
    QTRY_VERIFY_WITH_TIMEOUT(keeper.isWritingCopy(), 60000);

    // The copy waits at the gate; the user types on.
    QVERIFY(typeName(list, 0, QStringLiteral("Backfill")));
    QVERIFY(typeName(list, 1, QStringLiteral("Ram")));
    QCOMPARE(app.document().m_works[0].m_strName, std::string("Backfill"));
    QCOMPARE(list.cellText(1, CWorkListCtrl::ColName), QStringLiteral("Ram"));
    QVERIFY(keeper.isWritingCopy());
    QCOMPARE(written.count(), 0);

    gate->open();
    QVERIFY(written.wait(60000));
    QVERIFY(!gate->threads().empty());
    for (const std::thread::id thread : gate->threads())
        QVERIFY(thread != gate->testThread());
    QCOMPARE(readAll(pathOf("recovery/slot-0.project-a.dat")),
             QByteArray::fromStdString(*firstCopy));

    // What was typed meanwhile is in the next copy.
    QTRY_COMPARE_WITH_TIMEOUT(written.count(), 2, 60000);
    CKorimoDoc back;
    QVERIFY(keeper.copy()->restore(back).ok());
    QCOMPARE(back.m_works[0].m_strName, std::string("Backfill"));
    QCOMPARE(back.m_works[1].m_strName, std::string("Ram"));
}

QTEST_MAIN(TestRecoveryWhileTyping)
#include "tst_recovery_while_typing.moc"

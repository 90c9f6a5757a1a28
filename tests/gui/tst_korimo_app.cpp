/*
 * Drives the whole application from start to exit and checks what a user would find. Apart from
 * the user guide check, the tests write small project files, often set the recent-file entry in
 * QSettings, then run CKorimoApp::InitInstance and read the result from the document, the main
 * frame and the document manager. Dialogs and message boxes are answered by hooks or queued
 * timers, which have to be in place before the call that opens them, since that call blocks. Shown
 * messages collect in the inherited m_messages, dialog titles in m_dialogTitles.
 */
#include "core/model/korimo_doc.h"
#include "core/storage/project_io.h"
#include "core/storage/recovery_copy.h"
#include "gui/common/command_ids.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/korimo_app.h"
#include "gui/shell/main_frame.h"
#include "gui/view/korimo_view.h"
#include "support/editor_start_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace korimo;

using korimo::CKorimoApp;

class TestKorimoApp : public QObject, private CEditorStartFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensTheFileNamedOnTheCommandLine();
    void reopensTheMostRecentFile();
    void missingRecentFileGivesANewProject();
    void recentEntryOpensItsFile();
    void exitAsksToSaveAndCancelKeepsTheWindow();
    void findsTheUserGuide();
    void startAfterACrashOffersTheRecoveryCopy();
    void displayOptionsAreKeptForTheNextSession();

private:
    void writeProject(const char *name, std::initializer_list<const char *> works);
    void setMostRecent(const QString &path);
    // Answers one dialog only; a test that expects two has to call it again after the first.
    void acceptNextDialog();

    QStringList m_dialogTitles;
};

void TestKorimoApp::init()
{
    // Messages reach the inherited m_messages even when a test sets no message hook of its own;
    // missingRecentFileGivesANewProject relies on that.
    QVERIFY(setUpEditorStart(QMessageBox::Ok));
    m_dialogTitles.clear();
}

void TestKorimoApp::cleanup()
{
    // A hook that was never used would still hold this object and answer a dialog of the next
    // test, so it is cleared here.
    korimo::SetDialogHook({});
    tearDownEditorStart();
}

void TestKorimoApp::writeProject(const char *name, std::initializer_list<const char *> works)
{
    CKorimoDoc doc;
    doc.DeleteContents();
    for (const char *work : works)
        doc.m_works.append().m_strName = work;
    // A failing QVERIFY leaves only this helper: the test is marked failed, but its caller runs on
    // without the file.
    QVERIFY(ProjectIo::save(doc, pathOf(name).toStdString(), pathOf("ziyuan.dat").toStdString()));
}

void TestKorimoApp::setMostRecent(const QString &path)
{
    // The organisation and application names are taken from CKorimoApp itself, so the entry lands
    // in the settings the application will read.
    QSettings settings(CKorimoApp::organisationName(), CKorimoApp::applicationName());
    settings.setValue(QStringLiteral("Recent File List/File1"), path);
}

void TestKorimoApp::acceptNextDialog()
{
    korimo::SetDialogHook([this](QDialog &dialog) {
        // The title is recorded before the hook is replaced, because replacing it may destroy this
        // closure and its captured pointer. The steps after that use only the dialog parameter.
        m_dialogTitles << dialog.windowTitle();
        korimo::SetDialogHook({});
        dialog.accept();
        return dialog.result();
    });
}

void TestKorimoApp::opensTheFileNamedOnTheCommandLine()
{
    writeProject("a.dat", {"A", "B"});
    writeProject("b.dat", {"C"});
    // The recent entry names the one-work file while the command line names the two-work file, so
    // the counts below show which of them won.
    setMostRecent(pathOf("b.dat"));
    CKorimoApp app;
    QVERIFY(app.InitInstance({pathOf("a.dat")}, false));
    QCOMPARE(app.document().m_works.size(), std::size_t{2});
    QCOMPARE(app.mainFrame().GetWorkList().rowCount(), 2);
    // windowTitle() returns the text with Qt's "[*]" placeholder still in it, whether or not the
    // document is modified.
    QCOMPARE(app.mainFrame().windowTitle(), QStringLiteral("a.dat[*] - Velmora网络图"));
    QVERIFY(m_dialogTitles.isEmpty());
    // Opening a.dat moves it ahead of b.dat, which was the first entry before the start.
    QCOMPARE(app.mainFrame().recentFiles().constFirst(), pathOf("a.dat"));
}

void TestKorimoApp::reopensTheMostRecentFile()
{
    writeProject("last.dat", {"X", "Y", "Z"});
    setMostRecent(pathOf("last.dat"));
    CKorimoApp app;
    QVERIFY(app.InitInstance({}, false));
    QCOMPARE(app.documentManager().pathName(), pathOf("last.dat"));
    QCOMPARE(app.mainFrame().GetWorkList().rowCount(), 3);
    QVERIFY(m_messages.empty());
}

void TestKorimoApp::missingRecentFileGivesANewProject()
{
    // This file is never written, so the start has to fail on it.
    setMostRecent(pathOf("deleted.dat"));
    // Has to come before InitInstance, which opens the properties dialog of the new project before
    // it returns.
    acceptNextDialog();
    CKorimoApp app;
    QVERIFY(app.InitInstance({}, false));
    QCOMPARE(m_messages.size(), std::size_t{1});
    QVERIFY(m_messages[0].text.contains(QStringLiteral("deleted.dat")));
    QCOMPARE(m_dialogTitles, QStringList{QStringLiteral("网络图属性")});
    QVERIFY(app.documentManager().pathName().isEmpty());
    // A new project counts as modified from the start although it has no path yet.
    QVERIFY(app.document().IsModified());
    QCOMPARE(app.mainFrame().windowTitle(), QStringLiteral("新网络图[*] - Velmora网络图"));
    // The entry that cannot be opened is dropped from the list.
    QVERIFY(app.mainFrame().recentFiles().isEmpty());
}

void TestKorimoApp::recentEntryOpensItsFile()
{
    writeProject("one.dat", {"A"});
    writeProject("two.dat", {"A", "B"});
    CKorimoApp app;
    QVERIFY(app.InitInstance({pathOf("one.dat")}, false));
    QVERIFY(app.documentManager().OnOpenDocument(pathOf("two.dat")));
    QCOMPARE(app.mainFrame().recentFiles(), (QStringList{pathOf("two.dat"), pathOf("one.dat")}));

    // The list reads two.dat, one.dat at this point, so the second entry is one.dat. Opening it
    // must put it back in front.
    app.mainFrame().action(korimo::cmd::ID_FILE_MRU_FILE1 + 1)->trigger();
    QCOMPARE(app.documentManager().pathName(), pathOf("one.dat"));
    QCOMPARE(app.mainFrame().GetWorkList().rowCount(), 1);
    QCOMPARE(app.mainFrame().recentFiles().constFirst(), pathOf("one.dat"));
}

void TestKorimoApp::exitAsksToSaveAndCancelKeepsTheWindow()
{
    writeProject("a.dat", {"A"});
    CKorimoApp app;
    QVERIFY(app.InitInstance({pathOf("a.dat")}, false));
    app.mainFrame().show();
    QVERIFY(QTest::qWaitForWindowExposed(&app.mainFrame()));
    app.document().m_works.append().m_strName = "B";
    // The work was added straight to the model, which bypasses the commands, so the flag is set by
    // hand; the question about saving depends on it.
    app.document().SetModifiedFlag();

    korimo::SetMessageHook([this](const korimo::CShownMessage &message) {
        m_messages.push_back(message);
        return QMessageBox::Cancel;
    });
    // True means that the command found its handler, not that the exit went through: the window is
    // still visible after Cancel.
    QVERIFY(app.mainFrame().routeCommand(korimo::cmd::ID_APP_EXIT));
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_messages[0].text, QStringLiteral("是否保存对 a.dat 的更改?"));
    QVERIFY(app.mainFrame().isVisible());

    // This hook records nothing; it only turns the answer to Yes, so the second exit saves and
    // closes.
    korimo::SetMessageHook([](const korimo::CShownMessage &) { return QMessageBox::Yes; });
    QVERIFY(app.mainFrame().routeCommand(korimo::cmd::ID_APP_EXIT));
    QVERIFY(!app.mainFrame().isVisible());
    // Reads the file into a separate document, so the count of two proves what was written and not
    // what is in memory.
    CKorimoDoc saved;
    QVERIFY(
        ProjectIo::open(saved, pathOf("a.dat").toStdString(), pathOf("ziyuan.dat").toStdString()));
    QCOMPARE(saved.m_works.size(), std::size_t{2});
}

void TestKorimoApp::findsTheUserGuide()
{
    const QString guide = CKorimoApp::userGuidePath();
    QVERIFY(guide.endsWith(QStringLiteral("user-guide.html")));
    QVERIFY(QFile::exists(guide));
}

void TestKorimoApp::startAfterACrashOffersTheRecoveryCopy()
{
    writeProject("work.dat", {"A"});
    setMostRecent(pathOf("work.dat"));
    {
        // A session that crashed: its copy holds two works the file never saw.
        CKorimoDoc crashed;
        crashed.DeleteContents();
        crashed.m_works.append().m_strName = "A";
        crashed.m_works.append().m_strName = "B";
        crashed.SetModifiedFlag(true);
        // The claim ends with this block, before the application starts, while the written copy
        // stays behind for it to find.
        const Expected<std::unique_ptr<CRecoveryCopy>> copy =
            CRecoveryCopy::claim(pathOf("recovery").toStdString());
        QVERIFY(copy.ok());
        QVERIFY((*copy)->write(crashed, pathOf("work.dat").toStdString()).ok());
    }
    korimo::SetMessageHook([this](const korimo::CShownMessage &message) {
        m_messages.push_back(message);
        return QMessageBox::Yes;
    });
    CKorimoApp app;
    QVERIFY(app.InitInstance({}, false));
    QCOMPARE(m_messages.size(), std::size_t{1});
    QVERIFY(m_messages.front().text.startsWith(
        QStringLiteral("恢复未保存的网络图?\n\n文件: work.dat\n")));
    QCOMPARE(app.document().m_works.size(), std::size_t{2});
    // The file still holds one work and the document two, so the recovered state is unsaved. Its
    // path is that of the project file, not of the copy.
    QVERIFY(app.document().IsModified());
    QCOMPARE(app.documentManager().pathName(), pathOf("work.dat"));
    QCOMPARE(app.mainFrame().GetWorkList().rowCount(), 2);

    // Saving puts the work where it belongs; the copy is gone.
    QVERIFY(app.documentManager().OnFileSave());
    app.documentManager().setFileChooser({});
    const Expected<std::unique_ptr<CRecoveryCopy>> next =
        CRecoveryCopy::claim(pathOf("recovery").toStdString());
    QVERIFY(next.ok());
    QVERIFY(!(*next)->exists());
}

void TestKorimoApp::displayOptionsAreKeptForTheNextSession()
{
    writeProject("a.dat", {"A"});
    {
        CKorimoApp app;
        QVERIFY(app.InitInstance({pathOf("a.dat")}, false));
        QVERIFY(!app.view().settings().m_bShowFloats);
        // Queued before OnDisplaySettings blocks, this runs inside the dialog's own event loop,
        // when the dialog is the active modal widget.
        QTimer::singleShot(0, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            for (QCheckBox *check : dialog->findChildren<QCheckBox *>()) {
                if (check->text() == QStringLiteral("标注时差") ||
                    check->text() == QStringLiteral("资源曲线按最早时间"))
                    check->setChecked(true);
            }
            for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
                if (edit->objectName() == QStringLiteral("left"))
                    edit->setText(QStringLiteral("1000"));
            }
            qobject_cast<QDialog *>(dialog)->accept();
        });
        app.view().OnDisplaySettings();
        QVERIFY(app.view().settings().m_bShowFloats);
        // The field shows the margin 600 larger than the view keeps it: 1000 typed, 400 kept.
        QCOMPARE(app.view().settings().m_nLeftMargin, std::int16_t(400));
    }
    // The first application is gone by now, so the options can have come only from stored
    // settings.
    CKorimoApp next;
    QVERIFY(next.InitInstance({pathOf("a.dat")}, false));
    QVERIFY(next.view().settings().m_bShowFloats);
    QVERIFY(next.view().settings().m_bCurveByEarliest);
    // The two options left unticked must still be off, which shows that the stored values are not
    // mixed up.
    QVERIFY(!next.view().settings().m_bWavyFreeFloat);
    QVERIFY(!next.view().settings().m_bShowGanttFloat);
    // Margins are the view's for one session only.
    QCOMPARE(next.view().settings().m_nLeftMargin, ViewSettings{}.m_nLeftMargin);
}

QTEST_MAIN(TestKorimoApp)
#include "tst_korimo_app.moc"

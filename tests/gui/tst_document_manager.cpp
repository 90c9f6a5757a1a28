/*
 * Exercises the document manager's New, Open and Save commands, and the analysis command of the
 * main frame, against a document, a main window and files on disk. Each test fills the model
 * directly, sets m_chosenFile, m_password or m_answers as the user's replies, runs a command, and
 * then compares model, window and recorded messages. Replies must be in place before the command
 * runs, because they are read when the question comes up. A save that succeeds clears the modified
 * flag, so a following open raises no save question.
 */
#include "core/model/korimo_doc.h"
#include "gui/common/command_ids.h"
#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/recent_file_list.h"
#include "support/document_window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

using namespace korimo;

using korimo::CDocumentManager;

class TestDocumentManager : public QObject, private CDocumentWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newOpensPropertiesAndLeavesModifiedAfterOk();
    void saveAndOpenRoundTrip();
    void wrongPasswordLeavesUntitledEmptyProject();
    void rightPasswordOpens();
    void saveQuestionAnswers_data();
    void saveQuestionAnswers();
    void damagedFileReportsReasonAndKeepsTheProject();
    void missingFileLeavesProjectAsItWas();
    void failedSaveKeepsModifiedAndSaysWhy();
    void analysisFillsTheListWithoutModifying();
    void analysisRefusalsAreReportedAndListRefreshed();

private:
    void addWorks(std::initializer_list<const char *> names);
    // Closes the next modal dialog with "确定" and remembers its title.
    void acceptNextDialog();

    QStringList m_dialogTitles;
    int m_fileQuestions = 0;
    QString m_password;
    QString m_suggested;
};

void TestDocumentManager::init()
{
    QVERIFY(setUpDocumentWindow());
    m_dialogTitles.clear();
    m_fileQuestions = 0;
    m_password.clear();
    // Counts the questions and remembers the suggested name as well.
    m_manager->setFileChooser([this](bool, const QString &suggested) {
        // m_chosenFile is read at the time of the question, so tests may set it after init(); an
        // empty one stands for a cancelled file dialog.
        ++m_fileQuestions;
        m_suggested = suggested;
        return m_chosenFile;
    });
    m_manager->setPasswordAsker([this] { return m_password; });
}

void TestDocumentManager::cleanup()
{
    // A test whose expected dialog never opened still has the hook of acceptNextDialog()
    // installed, so it is removed here before the window goes.
    korimo::SetDialogHook({});
    tearDownDocumentWindow();
}

// Works are appended in the given order, each with a duration of 3. The flag is set by hand
// because the model is filled directly; tests that need an unmodified project clear it or save
// afterwards.
void TestDocumentManager::addWorks(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        CGongZuo &work = m_doc->m_works.append();
        work.m_strName = name;
        work.m_nDuration = 3;
    }
    m_doc->SetModifiedFlag();
}

void TestDocumentManager::acceptNextDialog()
{
    korimo::SetDialogHook([this](QDialog &dialog) {
        // The title is stored through the captured this before the hook is replaced; after that
        // the lambda uses only its parameter. Removing the hook here limits it to one dialog.
        m_dialogTitles << dialog.windowTitle();
        korimo::SetDialogHook({});
        dialog.accept();
        return dialog.result();
    });
}

void TestDocumentManager::newOpensPropertiesAndLeavesModifiedAfterOk()
{
    addWorks({"A"});
    // An unmodified project can be dropped without the save question, which leaves the properties
    // dialog as the only one to answer.
    m_doc->SetModifiedFlag(false);
    acceptNextDialog();
    QVERIFY(m_manager->OnFileNew());
    QCOMPARE(m_dialogTitles, QStringList{QStringLiteral("网络图属性")});
    QVERIFY(m_doc->IsModified());
    QVERIFY(m_doc->m_works.empty());
    QCOMPARE(m_frame->GetWorkList().rowCount(), 0);
    QCOMPARE(m_frame->windowTitle(), QStringLiteral("新网络图[*] - Velmora网络图"));
}

void TestDocumentManager::saveAndOpenRoundTrip()
{
    addWorks({"挖土", "垫层", "基础"});
    m_doc->m_strProject = "办公楼";
    // The name is given without an extension; the path checked below is office.dat, so the manager
    // adds it.
    m_chosenFile = pathOf("office");
    QVERIFY(m_manager->OnFileSave());
    QCOMPARE(m_fileQuestions, 1);                        // untitled: asks for a name
    QCOMPARE(m_suggested, QStringLiteral("办公楼.dat")); // proposed under the project's name
    QVERIFY(!m_doc->IsModified());
    QCOMPARE(m_manager->pathName(), pathOf("office.dat"));
    QCOMPARE(m_frame->windowTitle(), QStringLiteral("office.dat[*] - Velmora网络图"));

    // A titled project saves under its name without asking.
    m_doc->SetModifiedFlag();
    QVERIFY(m_manager->OnFileSave());
    QCOMPARE(m_fileQuestions, 1);

    m_doc->DeleteContents();
    QVERIFY(m_manager->OnOpenDocument(pathOf("office.dat")));
    QVERIFY(m_messages.empty());
    QCOMPARE(m_doc->m_works.size(), std::size_t{3});
    QCOMPARE(m_doc->m_works[2].m_strName, std::string("基础"));
    QCOMPARE(m_doc->m_strProject, std::string("办公楼"));
    QVERIFY(!m_doc->IsModified());
    QCOMPARE(m_frame->GetWorkList().rowCount(), 3);
    QCOMPARE(m_frame->GetWorkList().cellText(1, 0), QStringLiteral("垫层"));
    QCOMPARE(m_recent->paths(), QStringList{pathOf("office.dat")});
    QCOMPARE(m_frame->recentFiles(), QStringList{pathOf("office.dat")});
    QCOMPARE(m_settings->value(QStringLiteral("Recent File List/File1")).toString(),
             pathOf("office.dat"));
}

void TestDocumentManager::wrongPasswordLeavesUntitledEmptyProject()
{
    addWorks({"A", "B"});
    m_doc->m_strPassword = "secret";
    m_doc->m_strChecker = "张三";
    m_chosenFile = pathOf("locked.dat");
    QVERIFY(m_manager->OnFileSaveAs());

    // The first entry differs from the password only in the case of its last letter; the second is
    // empty. The first round starts with the saved works and path still in place, so it is the one
    // that shows both being dropped. An unreadable file, by contrast, leaves the old project
    // alone.
    for (const QString &entered : {QStringLiteral("secreT"), QString()}) {
        m_messages.clear();
        m_password = entered;
        QVERIFY(!m_manager->OnOpenDocument(pathOf("locked.dat")));
        QCOMPARE(m_messages.size(), std::size_t{1});
        QCOMPARE(m_messages[0].text, QStringLiteral("密码错误,不能打开此网络图文件!"));
        QCOMPARE(m_messages[0].caption, QStringLiteral("提示"));
        QCOMPARE(m_messages[0].icon, QMessageBox::Warning);
        QVERIFY(m_doc->m_works.empty());
        QVERIFY(m_doc->m_strPassword.empty());
        QVERIFY(m_doc->m_strChecker.empty());
        QVERIFY(!m_doc->IsModified());
        QVERIFY(m_manager->pathName().isEmpty());
        QCOMPARE(m_frame->GetWorkList().rowCount(), 0);
        QCOMPARE(m_frame->windowTitle(), QStringLiteral("新网络图[*] - Velmora网络图"));
    }
    // Saving now asks for a new name rather than overwriting the refused file.
    m_chosenFile.clear();
    // Save As has already asked once, so the count is compared with its value here. The empty
    // choice makes the save return false after asking.
    const int asked = m_fileQuestions;
    QVERIFY(!m_manager->OnFileSave());
    QCOMPARE(m_fileQuestions, asked + 1);
}

void TestDocumentManager::rightPasswordOpens()
{
    addWorks({"A"});
    m_doc->m_strPassword = "密码";
    m_chosenFile = pathOf("locked.dat");
    QVERIFY(m_manager->OnFileSaveAs());
    m_password = QStringLiteral("密码");
    QVERIFY(m_manager->OnOpenDocument(pathOf("locked.dat")));
    QCOMPARE(m_doc->m_works.size(), std::size_t{1});
    QVERIFY(m_messages.empty());
}

void TestDocumentManager::saveQuestionAnswers_data()
{
    // Each row gives the answer, whether New goes on, and whether the old project reaches the
    // disk. The answer travels as an int and is cast back to a button in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves, then goes on") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("no goes on without saving") << int(QMessageBox::No) << true << false;
    QTest::newRow("cancel stops") << int(QMessageBox::Cancel) << false << false;
}

void TestDocumentManager::saveQuestionAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    addWorks({"A"});
    // A file to save to is chosen in every row, so the answer alone decides whether asked.dat
    // exists.
    m_chosenFile = pathOf("asked.dat");
    m_answers = {QMessageBox::StandardButton(answer)};
    // Cancel must end New before the properties dialog, so no hook is prepared for that row.
    if (goesOn)
        acceptNextDialog();
    QCOMPARE(m_manager->OnFileNew(), goesOn);
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_messages[0].text, QStringLiteral("是否保存对 新网络图 的更改?"));
    QCOMPARE(m_messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(QFile::exists(pathOf("asked.dat")), saved);
    QCOMPARE(m_doc->m_works.size(), goesOn ? std::size_t{0} : std::size_t{1});
}

void TestDocumentManager::damagedFileReportsReasonAndKeepsTheProject()
{
    addWorks({"A", "B"});
    m_chosenFile = pathOf("good.dat");
    QVERIFY(m_manager->OnFileSaveAs());
    QFile file(pathOf("good.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QFile cut(pathOf("cut.dat"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2)); // ends in the middle of a work
    cut.close();

    QVERIFY(!m_manager->OnOpenDocument(pathOf("cut.dat")));
    QCOMPARE(m_messages.size(), std::size_t{1});
    QVERIFY(m_messages[0].text.contains(QStringLiteral("cut.dat")));
    // Takes everything after the first line break; a message of one line would give an empty
    // section and fail.
    QVERIFY(m_messages[0].text.section(QLatin1Char('\n'), 1).size() > 0); // the reason
    // The file was read into a fresh document, which never moved in.
    QCOMPARE(m_doc->m_works.size(), std::size_t{2});
    QCOMPARE(m_doc->m_works[1].m_strName, std::string("B"));
    QCOMPARE(m_manager->pathName(), pathOf("good.dat"));
    QVERIFY(!m_doc->IsModified());
}

void TestDocumentManager::missingFileLeavesProjectAsItWas()
{
    addWorks({"A"});
    m_chosenFile = pathOf("kept.dat");
    QVERIFY(m_manager->OnFileSaveAs());
    QVERIFY(!m_manager->OnOpenDocument(pathOf("gone.dat")));
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_doc->m_works.size(), std::size_t{1});
    QCOMPARE(m_manager->pathName(), pathOf("kept.dat"));
}

void TestDocumentManager::failedSaveKeepsModifiedAndSaysWhy()
{
    addWorks({"A"});
    // The folder is missing, so no file can be created there. The path and the recent list are
    // updated only by a save that succeeds, which is why both stay empty below.
    m_chosenFile = pathOf("no-such-folder/x.dat");
    QVERIFY(!m_manager->OnFileSaveAs());
    QCOMPARE(m_messages.size(), std::size_t{1});
    QVERIFY(m_messages[0].text.contains(QStringLiteral("x.dat")));
    QVERIFY(m_doc->IsModified());
    QVERIFY(m_manager->pathName().isEmpty());
    QVERIFY(m_recent->paths().isEmpty());
}

void TestDocumentManager::analysisFillsTheListWithoutModifying()
{
    addWorks({"A", "B"});
    m_doc->m_works[1].m_strPredecessors = "A";
    m_doc->m_works[1].m_nDuration = 2;
    // Without a weekly rest day the expected figures are plain sums: A lasts 3, so B starts at 3
    // and, lasting 2, finishes at 5. In a single chain of works B has no slack and is critical.
    m_doc->m_bWeekRest = {};
    m_doc->SetModifiedFlag(false);
    m_frame->GetWorkList().SetDocument(m_doc.get());
    QVERIFY(m_frame->routeCommand(korimo::cmd::ID_WORK_ANALYSE));
    QVERIFY(m_messages.empty());
    QVERIFY(!m_doc->IsModified());
    const korimo::CWorkListCtrl &list = m_frame->GetWorkList();
    QCOMPARE(list.cellText(1, korimo::CWorkListCtrl::ColFinalPred), QStringLiteral("A"));
    QCOMPARE(list.cellText(1, korimo::CWorkListCtrl::ColEarlyStart), QStringLiteral("3"));
    QCOMPARE(list.cellText(1, korimo::CWorkListCtrl::ColEarlyFinish), QStringLiteral("5"));
    QCOMPARE(list.cellText(1, korimo::CWorkListCtrl::ColCritical), QStringLiteral("是"));
}

void TestDocumentManager::analysisRefusalsAreReportedAndListRefreshed()
{
    addWorks({"A", "B"});
    m_doc->m_works[0].m_strPredecessors = "B";
    m_doc->m_works[1].m_strPredecessors = "A";
    m_frame->GetWorkList().SetDocument(m_doc.get());
    // Changed after the list was filled, so the 9 in the duration cell below appears only if the
    // refused analysis still refreshes the list.
    m_doc->m_works[0].m_nDuration = 9;
    QVERIFY(m_frame->routeCommand(korimo::cmd::ID_WORK_ANALYSE));
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_messages[0].caption, QStringLiteral("Korimo"));
    QCOMPARE(m_messages[0].text, QStringLiteral("工作名称A的紧前工作出现死循环！！！"));
    QCOMPARE(m_frame->GetWorkList().cellText(0, korimo::CWorkListCtrl::ColDuration),
             QStringLiteral("9"));

    m_messages.clear();
    // Clearing A's predecessor breaks the loop and leaves B after A, so the analysis now gets as
    // far as the calendar, where all seven days are rest days.
    m_doc->m_works[0].m_strPredecessors.clear();
    m_doc->m_bWeekRest = {1, 1, 1, 1, 1, 1, 1};
    QVERIFY(m_frame->routeCommand(korimo::cmd::ID_WORK_ANALYSE));
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_messages[0].caption, QStringLiteral("提示"));
    QVERIFY(m_messages[0].text.contains(QStringLiteral("休息日")));
}

QTEST_MAIN(TestDocumentManager)
#include "tst_document_manager.moc"

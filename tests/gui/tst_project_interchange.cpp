/*
 * Drives project import and export through CProjectInterchange in a real document window, without
 * showing a file dialog or the warnings dialog. Each test puts the file and filter it wants into
 * m_choice, calls the command, and then looks at the document, the frame, the files on disk and
 * the recorded messages. Warnings arrive in m_warnings through a replaced callback, while message
 * boxes are recorded in m_messages and answered from m_answers. The dialog that normally lists the
 * warnings is tested by itself at the end.
 */
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "gui/common/command_ids.h"
#include "gui/common/message_box.h"
#include "gui/dialogs/import_warnings_dlg.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/shell/command_table.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/project_interchange.h"
#include "gui/shell/recent_file_list.h"
#include "support/document_window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

using namespace korimo;

class TestProjectInterchange : public QObject, private CDocumentWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuHasImportAndExport();
    void importMakesAnUntitledModifiedProjectAndListsWarnings();
    void importAsksToSaveFirstAndCancelKeepsTheProject();
    void unreadableImportSaysWhyAndKeepsTheProject();
    void csvImportTakesTheTablesCalendar();
    void exportWritesTheChosenFormat();
    void warningsDialogCopiesItsText();

private:
    // KORIMO_TEST_DATA must be a string literal, since it is joined to the path at compile time.
    static QString fixture(const char *name)
    {
        return QStringLiteral(KORIMO_TEST_DATA "/interop/") + QString::fromUtf8(name);
    }

    std::unique_ptr<CProjectInterchange> m_interchange;
    CProjectInterchange::Choice m_choice;
    QStringList m_warnings;
    QString m_warningsFile;
};

void TestProjectInterchange::init()
{
    // The callback empties the document, so a test that counts works or resources sees only what
    // it added or imported itself.
    QVERIFY(setUpDocumentWindow([](CKorimoDoc &doc) { doc.DeleteContents(0); }));
    m_interchange = std::make_unique<CProjectInterchange>(*m_doc, *m_frame, *m_manager);
    // The chooser ignores its arguments and returns m_choice as it is at the time of the call, so
    // one test can run several commands with different choices.
    m_interchange->setFileChooser([this](bool, const QString &) { return m_choice; });
    // Every call replaces the recorded list instead of adding to it, so the count a test sees is
    // that of one call.
    m_interchange->setWarningsShower([this](const QString &file, const QStringList &warnings) {
        m_warningsFile = file;
        m_warnings = warnings;
    });
    // Qt Test uses one object for all test functions, so what an earlier test recorded has to be
    // cleared here.
    m_warnings.clear();
    m_warningsFile.clear();
    m_choice = {};
}

void TestProjectInterchange::cleanup()
{
    // The interchange was built on the fixture's document, frame and manager, so it goes before
    // they do.
    m_interchange.reset();
    tearDownDocumentWindow();
}

void TestProjectInterchange::menuHasImportAndExport()
{
    // The title check makes sure that the first menu is the file menu before its items are
    // searched.
    const CMenuSpec &fileMenu = MenuBarSpec().front();
    QCOMPARE(fileMenu.title, QStringLiteral("网络图(&F)"));
    QVERIFY(std::find(fileMenu.items.begin(), fileMenu.items.end(), cmd::ID_FILE_IMPORT) !=
            fileMenu.items.end());
    QVERIFY(std::find(fileMenu.items.begin(), fileMenu.items.end(), cmd::ID_FILE_EXPORT) !=
            fileMenu.items.end());
    QCOMPARE(FindCommand(cmd::ID_FILE_IMPORT)->menuText, QStringLiteral("导入..."));
    QCOMPARE(FindCommand(cmd::ID_FILE_EXPORT)->menuText, QStringLiteral("导出..."));
    QCOMPARE(CProjectInterchange::xmlFilter(), QStringLiteral("MS Project XML (*.xml)"));
    QCOMPARE(CProjectInterchange::csvFilter(), QStringLiteral("CSV (*.csv)"));
}

void TestProjectInterchange::importMakesAnUntitledModifiedProjectAndListsWarnings()
{
    m_choice = {fixture("office_fitout.xml"), CProjectInterchange::xmlFilter()};
    // The document is not modified yet, so no question about saving comes first and the message
    // list stays empty.
    QVERIFY(m_interchange->OnFileImport());
    QVERIFY(m_messages.empty());
    QCOMPARE(m_doc->m_works.size(), std::size_t{14});
    // The work list is compared too, because the frame has to show the imported works and not just
    // the document hold them.
    QCOMPARE(m_frame->GetWorkList().rowCount(), 14);
    QCOMPARE(m_frame->GetWorkList().cellText(0, 0), QStringLiteral("土方开挖"));
    QVERIFY(m_doc->IsModified());
    QVERIFY(m_manager->pathName().isEmpty());
    QCOMPARE(m_frame->windowTitle(), QStringLiteral("新网络图[*] - Velmora网络图"));
    QVERIFY(m_frame->isWindowModified()); // unsaved, and no undo makes it saved
    // One dialog with every warning.
    QCOMPARE(m_warningsFile, QStringLiteral("office_fitout.xml"));
    QCOMPARE(m_warnings.size(), 16);
    QVERIFY(m_warnings.contains(QStringLiteral("资源库新增 3 项"))); // the library was empty

    // Saving asks for a ".dat" name.
    m_chosenFile = pathOf("imported");
    QVERIFY(m_manager->OnFileSave());
    QCOMPARE(m_manager->pathName(), pathOf("imported.dat"));
    QVERIFY(QFile::exists(pathOf("imported.dat")));
}

void TestProjectInterchange::importAsksToSaveFirstAndCancelKeepsTheProject()
{
    m_doc->m_works.append().m_strName = "原有工作";
    // The flag is what brings up the question about saving; the added work alone is there to show
    // that the project survives.
    m_doc->SetModifiedFlag();
    m_choice = {fixture("office_fitout.xml"), CProjectInterchange::xmlFilter()};
    m_answers = {QMessageBox::Cancel};
    // Cancel ends the import before the chosen file replaces anything, so the one old work
    // remains.
    QVERIFY(!m_interchange->OnFileImport());
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_messages[0].text, QStringLiteral("是否保存对 新网络图 的更改?"));
    QCOMPARE(m_doc->m_works.size(), std::size_t{1});
}

void TestProjectInterchange::unreadableImportSaysWhyAndKeepsTheProject()
{
    QFile bad(pathOf("bad.xml"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The elements are never closed, so the XML parser has to reject the file.
    bad.write("<Project><Tasks>");
    bad.close();
    // Added without setting the modified flag, so the only message is the one about the file, and
    // the flag can be checked afterwards.
    m_doc->m_works.append().m_strName = "原有工作";
    m_choice = {pathOf("bad.xml"), CProjectInterchange::xmlFilter()};
    QVERIFY(!m_interchange->OnFileImport());
    QCOMPARE(m_messages.size(), std::size_t{1});
    QVERIFY(m_messages[0].text.startsWith(QStringLiteral("不能导入文件“")));
    QVERIFY(m_messages[0].text.contains(QStringLiteral("不是有效的 XML 文件")));
    QCOMPARE(m_doc->m_works.size(), std::size_t{1});
    QVERIFY(!m_doc->IsModified());
    QVERIFY(m_warnings.isEmpty());
}

void TestProjectInterchange::csvImportTakesTheTablesCalendar()
{
    QFile table(pathOf("works.csv"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    // One table holds both parts: the works come first, then, after a blank line, the project
    // calendar with the start date. The first work's empty last cell means it has no predecessor.
    table.write(QStringLiteral("工作名称,持续时间,紧前工作\r\n挖土,3,\r\n垫层,2,"
                               "挖土\r\n\r\n项目日历\r\n开始日期,2025-03-03\r\n")
                    .toUtf8());
    table.close();
    m_choice = {pathOf("works.csv"), CProjectInterchange::csvFilter()};
    QVERIFY(m_interchange->OnFileImport());
    QCOMPARE(m_doc->m_works.size(), std::size_t{2});
    // The table gives no start times. The first work takes 3 days from day 0 and the second
    // follows it, so an early start of 3 proves that the import ran the analysis.
    QCOMPARE(m_doc->m_works[1].m_nEarlyStart, 3); // analysed
    QCOMPARE(m_doc->m_dtStart, OleDate::fromYmd({2025, 3, 3}));
    QVERIFY(m_warnings.isEmpty());
    QVERIFY(m_doc->IsModified());
}

void TestProjectInterchange::exportWritesTheChosenFormat()
{
    CGongZuo &a = m_doc->m_works.append();
    a.m_strName = "挖土";
    a.m_nDuration = 3;
    m_doc->m_dtStart = OleDate::fromYmd({2025, 3, 3});
    // Without an extension in the name the filter decides: "plan" becomes plan.csv.
    m_choice = {pathOf("plan"), CProjectInterchange::csvFilter()};
    QVERIFY(m_interchange->OnFileExport());
    QFile csv(pathOf("plan.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark, directly before the first column title.
    QVERIFY(csv.readAll().startsWith("\xEF\xBB\xBF工作名称,持续时间"));

    m_choice = {pathOf("plan.xml"), CProjectInterchange::csvFilter()}; // the extension decides
    QVERIFY(m_interchange->OnFileExport());
    QFile xml(pathOf("plan.xml"));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    QVERIFY(xml.readAll().contains("<Name>挖土</Name>"));
    // Neither successful export may show a message, which also makes the count of one below belong
    // to the failure alone.
    QVERIFY(m_messages.empty());

    // The folder does not exist, so the file cannot be created.
    m_choice = {pathOf("no/such/folder/plan.xml"), CProjectInterchange::xmlFilter()};
    QVERIFY(!m_interchange->OnFileExport());
    QCOMPARE(m_messages.size(), std::size_t{1});
    QVERIFY(m_messages[0].text.startsWith(QStringLiteral("不能导出文件“")));
}

void TestProjectInterchange::warningsDialogCopiesItsText()
{
    CImportWarningsDlg dialog(QStringLiteral("a.xml"),
                              {QStringLiteral("第一条"), QStringLiteral("第二条")});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("导入警告"));
    QCOMPARE(dialog.text(), QStringLiteral("第一条\n第二条"));
    // Button and text box are found by object name, so renaming either in the dialog breaks this
    // test.
    auto *copy = dialog.findChild<QPushButton *>(QStringLiteral("copy"));
    QVERIFY(copy);
    copy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("第一条\n第二条"));
    QVERIFY(dialog.findChild<QPlainTextEdit *>(QStringLiteral("warnings"))->isReadOnly());
}

QTEST_MAIN(TestProjectInterchange)
#include "tst_project_interchange.moc"

// The editor's save when another editor shares its files: a project changed on
// disk is not overwritten without asking, library entries from the other editor
// survive, the codes where the file's version won are named, and a restored
// recovery copy asks before replacing a file changed after the copy.
#include "core/model/korimo_doc.h"
#include "core/storage/project_io.h"
#include "gui/common/message_box.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/main_frame.h"
#include "gui/shell/recent_file_list.h"
#include "support/document_window_fixture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

#include <deque>
#include <memory>
#include <thread>

using namespace korimo;

class TestSharedFiles : public QObject, private CDocumentWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void projectChangedByAnotherEditorIsOverwrittenOnlyOnYes();
    void libraryEntriesOfBothEditorsAreKeptAndConflictsNamed();
    void saveAsOntoTheLibraryIsRefused();
    void restoredCopyAsksWhenTheFileChangedAfterTheCopy();

private:
    std::filesystem::path fsPath(const char *name) const { return pathOf(name).toStdString(); }
    // Editor B, in a thread of its own: opens the project, lets change edit it and saves.
    void runOtherEditor(const std::function<void(CKorimoDoc &)> &change);
};

void TestSharedFiles::init()
{
    QVERIFY(setUpDocumentWindow());

    // A project and a library on disk, opened in this editor (A).
    CKorimoDoc seed;
    seed.DeleteContents();
    seed.m_strProject = "共用工程";
    seed.m_works.append().m_strName = "挖土";
    seed.m_resourceLib = {{"R1", "人工", "工日", 1.0f, "人工", 1.0f}};
    QVERIFY(ProjectIo::save(seed, fsPath("p.dat"), fsPath("ziyuan.dat")).ok());
    QVERIFY(m_manager->OnOpenDocument(pathOf("p.dat")));
}

void TestSharedFiles::cleanup()
{
    tearDownDocumentWindow();
}

void TestSharedFiles::runOtherEditor(const std::function<void(CKorimoDoc &)> &change)
{
    bool saved = false;
    std::thread other([&] {
        CKorimoDoc doc;
        ProjectIo::KnownFiles known;
        if (!ProjectIo::open(doc, fsPath("p.dat"), fsPath("ziyuan.dat"), &known))
            return;
        change(doc);
        saved = ProjectIo::save(doc, fsPath("p.dat"), fsPath("ziyuan.dat"), &known).ok();
    });
    other.join();
    QVERIFY(saved);
}

void TestSharedFiles::projectChangedByAnotherEditorIsOverwrittenOnlyOnYes()
{
    runOtherEditor([](CKorimoDoc &doc) { doc.m_works.append().m_strName = "B的工作"; });
    m_doc->m_works.append().m_strName = "A的工作";
    m_doc->SetModifiedFlag();

    m_answers = {QMessageBox::No};
    QVERIFY(!m_manager->OnFileSave());
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_messages[0].text,
             QStringLiteral("文件 %1 已被其他程序修改。是否覆盖?").arg(pathOf("p.dat")));
    QVERIFY(m_doc->IsModified());
    CKorimoDoc onDisk;
    QVERIFY(ProjectIo::readProject(onDisk, fsPath("p.dat")).ok());
    QCOMPARE(onDisk.m_works[1].m_strName, std::string("B的工作"));

    m_answers = {QMessageBox::Yes};
    QVERIFY(m_manager->OnFileSave());
    QVERIFY(ProjectIo::readProject(onDisk, fsPath("p.dat")).ok());
    QCOMPARE(onDisk.m_works[1].m_strName, std::string("A的工作"));

    // Now that this editor wrote the file, the next save does not ask.
    m_messages.clear();
    m_doc->SetModifiedFlag();
    QVERIFY(m_manager->OnFileSave());
    QVERIFY(m_messages.empty());
}

void TestSharedFiles::libraryEntriesOfBothEditorsAreKeptAndConflictsNamed()
{
    runOtherEditor([](CKorimoDoc &doc) {
        doc.m_resourceLib.push_back({"B1", "B加的", "个", 1.0f, "其它", 1.0f});
        doc.m_resourceLib[0].m_strName = "B改的人工";
    });
    m_doc->m_resourceLib.push_back({"A1", "A加的", "个", 1.0f, "其它", 1.0f});
    m_doc->m_resourceLib[0].m_strName = "A改的人工";
    m_doc->SetModifiedFlag();
    m_answers = {QMessageBox::Yes}; // the project changed too
    QVERIFY(m_manager->OnFileSave());

    const Expected<ResourceList> read = ProjectIo::readLibrary(fsPath("ziyuan.dat"));
    QVERIFY(read.ok());
    const ResourceList &library = *read;
    QCOMPARE(library.size(), std::size_t{3});
    QCOMPARE(library[0].m_strName, std::string("B改的人工"));
    QCOMPARE(m_doc->m_resourceLib, library);
    QVERIFY(!m_messages.empty());
    QVERIFY(m_messages.back().text.contains(QStringLiteral("保留了文件中的版本")));
    QVERIFY(m_messages.back().text.contains(QStringLiteral("R1")));
}

void TestSharedFiles::saveAsOntoTheLibraryIsRefused()
{
    const QByteArray before = [this] {
        QFile file(pathOf("ziyuan.dat"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    m_chosenFile = pathOf("ziyuan.dat");
    QVERIFY(!m_manager->OnFileSaveAs());
    QVERIFY(!m_messages.empty());
    QVERIFY(m_messages.back().text.contains(QStringLiteral("请换一个文件名")));
    QFile file(pathOf("ziyuan.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(m_manager->pathName(), pathOf("p.dat"));
}

void TestSharedFiles::restoredCopyAsksWhenTheFileChangedAfterTheCopy()
{
    // The copy was made an hour before the file was last written.
    const QDateTime copyTime = QFileInfo(pathOf("p.dat")).lastModified().addSecs(-3600);
    m_doc->SetModifiedFlag();
    m_manager->adoptRecoveredDocument(pathOf("p.dat"), copyTime);
    m_answers = {QMessageBox::No};
    QVERIFY(!m_manager->OnFileSave());
    QCOMPARE(m_messages.size(), std::size_t{1});
    QVERIFY(m_messages[0].text.contains(QStringLiteral("已被其他程序修改")));

    // A copy newer than the file saves without asking.
    m_messages.clear();
    m_manager->adoptRecoveredDocument(pathOf("p.dat"), copyTime.addSecs(7200));
    QVERIFY(m_manager->OnFileSave());
    QVERIFY(m_messages.empty());
}

QTEST_MAIN(TestSharedFiles)
#include "tst_shared_files.moc"

// What a save refuses to do and what it cleans up: the library and the project
// never overwrite each other, a bad target stops the save before anything is
// renamed, read-only files stay, links are followed, temporary files are short
// and left-over ones removed, and two editors sharing a library keep each other's
// entries.
#include "core/model/korimo_doc.h"
#include "core/storage/file_output.h"
#include "core/storage/library_file.h"
#include "core/storage/project_file.h"
#include "core/storage/project_io.h"
#include "support/file_bytes.h"
#include "support/sample_project.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace korimo;

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and a filled, modified document in m_doc that has not been
// saved yet. Tests call ProjectIo::save, mostly with project() and library(), and then look at the
// bytes and names left in the folder.
class SaveSafetyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep parallel test processes apart; removing the
        // folder first clears what an interrupted run with the same id left.
        m_dir = fs::temp_directory_path() /
                ("korimo-safety-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fillSampleProject(m_doc);
        m_doc.SetModifiedFlag(true);
    }
    void TearDown() override
    {
        ::chmod(m_dir.c_str(), 0755);
        fs::remove_all(m_dir);
    }

    fs::path project() const { return m_dir / "project.dat"; }
    fs::path library() const { return m_dir / "ziyuan.dat"; }

    // Includes names that begin with a dot, so left-over temporary files show up. The set makes
    // comparisons independent of the order in which the folder is read, which is unspecified.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto &entry : fs::directory_iterator(m_dir))
            found.insert(entry.path().filename().string());
        return found;
    }

    fs::path m_dir;
    CKorimoDoc m_doc;
};

TEST_F(SaveSafetyTest, ProjectAndLibraryNeverOverwriteEachOther)
{
    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());
    const std::string project0 = readFileOrMissing(project());
    const std::string library0 = readFileOrMissing(library());
    fs::create_symlink(library(), m_dir / "lib-link.dat");
    // The flag is set again so that the check in the loop can tell a refused save from one that
    // cleared it.
    m_doc.SetModifiedFlag(true);

    // The project over the library, directly or through a link, and the library
    // set to the project's own file.
    const std::vector<std::pair<fs::path, fs::path>> cases = {
        {library(), library()}, {m_dir / "lib-link.dat", library()}, {project(), project()}};
    // The link case is caught only if paths are compared by the file they lead to, since
    // lib-link.dat and ziyuan.dat differ as text.
    for (const auto &[projectPath, libraryPath] : cases) {
        SCOPED_TRACE(projectPath.string() + " / " + libraryPath.string());
        const Outcome saved = ProjectIo::save(m_doc, projectPath, libraryPath);
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.problem().message().find("请换一个文件名"), std::string::npos)
            << saved.problem().message();
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(readFileOrMissing(project()), project0);
        EXPECT_EQ(readFileOrMissing(library()), library0);
    }
}

TEST_F(SaveSafetyTest, BadTargetStopsTheSaveBeforeAnythingIsRenamed)
{
    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());
    const std::string project0 = readFileOrMissing(project());
    const std::string library0 = readFileOrMissing(library());
    // The new entry makes the library in memory differ from the one on disk. If the save renamed
    // the library before it found out about the folder, the comparison with library0 would fail.
    m_doc.m_resourceLib.push_back({"NEW", "新资源", "个", 1.0f, "其它", 1.0f});
    fs::create_directory(m_dir / "adir");

    const Outcome saved = ProjectIo::save(m_doc, m_dir / "adir", library());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.problem().message(), "无法写入文件 adir: 这是一个文件夹");
    EXPECT_EQ(readFileOrMissing(library()), library0);
    EXPECT_EQ(names(), (std::set<std::string>{"adir", "project.dat", "ziyuan.dat"}));

    // A library in a folder that is not there as a folder: the project stays too.
    writeWholeFile(m_dir / "plain", "x");
    EXPECT_FALSE(ProjectIo::save(m_doc, project(), m_dir / "plain" / "ziyuan.dat").ok());
    EXPECT_EQ(readFileOrMissing(project()), project0);
}

TEST_F(SaveSafetyTest, ReadOnlyFilesAreRefusedAndAnotherNameSaves)
{
    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());
    const std::string project0 = readFileOrMissing(project());
    const std::string library0 = readFileOrMissing(library());
    m_doc.m_strProject = "改过";
    m_doc.SetModifiedFlag(true);

    // Replacing a file by rename needs write permission on the folder, not on the file, so mode
    // 0444 alone would not stop it. The refusal must come from a check of the file itself.
    ASSERT_EQ(::chmod(project().c_str(), 0444), 0);
    Outcome saved = ProjectIo::save(m_doc, project(), library());
    EXPECT_EQ(saved.problem().message(), "文件 project.dat 是只读的");
    EXPECT_EQ(readFileOrMissing(project()), project0);
    EXPECT_EQ(readFileOrMissing(library()), library0);
    EXPECT_TRUE(ProjectIo::save(m_doc, m_dir / "other.dat", library()).ok());

    ASSERT_EQ(::chmod(project().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(library().c_str(), 0444), 0);
    m_doc.SetModifiedFlag(true);
    saved = ProjectIo::save(m_doc, project(), library());
    EXPECT_EQ(saved.problem().message(), "文件 ziyuan.dat 是只读的");
    // project0 still holds the old title while m_doc carries the new one, so this would fail if
    // the project had been written before the library was refused.
    EXPECT_EQ(readFileOrMissing(project()), project0);
}

TEST_F(SaveSafetyTest, SaveKeepsOwnerAndGroupWhereAllowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());
    // User and group ids differ so that mixing them up would show. A new file put in place of the
    // old one normally gets the ids of the saving process, here root's, unless they are set again.
    ASSERT_EQ(::chown(project().c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(project().c_str(), 0640), 0);
    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());
    struct stat info = {};
    ASSERT_EQ(::stat(project().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(SaveSafetyTest, LinkToAMissingFileCreatesTheLinkedFile)
{
    fs::create_directory(m_dir / "real");
    // A relative link target is resolved from the link's own folder, not from the working
    // directory, so the file belongs in real below m_dir.
    fs::create_symlink("real/target.dat", m_dir / "link.dat");
    ASSERT_TRUE(ProjectIo::save(m_doc, m_dir / "link.dat", library()).ok());
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.dat"));
    EXPECT_TRUE(fs::is_regular_file(m_dir / "real" / "target.dat"));
    CKorimoDoc back;
    EXPECT_TRUE(ProjectIo::open(back, m_dir / "link.dat", library()).ok());
    EXPECT_EQ(back.m_strProject, m_doc.m_strProject);
}

TEST_F(SaveSafetyTest, FileNamesUpTo255BytesSave)
{
    // Common file systems limit one name to 255 bytes. A temporary name built around the target's,
    // like .project.dat.123456789.tmp in the next test, adds 15 bytes, so 241 + 15 = 256 would
    // already be too long.
    for (const std::size_t length : {241u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".dat";
        const Outcome saved = ProjectIo::save(m_doc, m_dir / name, library());
        EXPECT_TRUE(saved.ok()) << saved.problem().message();
        EXPECT_TRUE(fs::is_regular_file(m_dir / name));
    }
    // Chinese names count in bytes: 85 characters of three bytes each.
    std::string wide;
    // 83 characters of three bytes make 249, and 1.dat adds five, so the name has 254 bytes.
    for (int i = 0; i < 83; ++i)
        wide += "网";
    EXPECT_TRUE(ProjectIo::save(m_doc, m_dir / (wide + "1.dat"), library()).ok());
}

TEST_F(SaveSafetyTest, StaleTemporaryFilesOfOurNamingAreRemovedOnTheNextSave)
{
    // The .korimo- names that count as temporary files here have eight characters before .tmp; the
    // one with five stays.
    writeWholeFile(m_dir / ".korimo-abcd1234.tmp", std::string(1000, 'x')); // a killed save
    writeWholeFile(m_dir / ".project.dat.123456789.tmp", "old naming");     // earlier versions
    writeWholeFile(m_dir / ".korimo-held0000.tmp", "a save in progress");   // locked below
    writeWholeFile(m_dir / ".notes.txt.12.tmp", "not ours");
    writeWholeFile(m_dir / ".korimo-short.tmp", "not our length");
    // A flock lock belongs to the open file description, so it also stands against a second open
    // of the same file in this process. The descriptor has to stay open until the save is done,
    // because closing it drops the lock.
    const int held = ::open((m_dir / ".korimo-held0000.tmp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        // Root could delete this file too, so its survival shows that the owner is checked, not
        // just that removal was denied.
        writeWholeFile(m_dir / ".korimo-other000.tmp", "another user's");
        ASSERT_EQ(::chown((m_dir / ".korimo-other000.tmp").c_str(), 4321, 4321), 0);
    }

    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());
    std::set<std::string> expected = {"project.dat", "ziyuan.dat", ".korimo-held0000.tmp",
                                      ".notes.txt.12.tmp", ".korimo-short.tmp"};
    if (root)
        expected.insert(".korimo-other000.tmp");
    EXPECT_EQ(names(), expected);
    ::close(held);
}

TEST_F(SaveSafetyTest, CarriageReturnsInsideTextsRoundTripByteForByte)
{
    m_doc.m_strProject = "a\rb";
    m_doc.m_works[0].m_strName = "\r土方";
    m_doc.m_works[1].m_strPredecessors = "A\r,B";
    m_doc.m_works[0].m_resources[0].m_strUnit = "m\r2";
    m_doc.m_resourceLib.push_back({"C\rR", "名\r称", "", 1.0f, "人工", 1.0f});
    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());
    const std::string project0 = readFileOrMissing(project());
    const std::string library0 = readFileOrMissing(library());
    EXPECT_NE(project0.find("a\rb\n"), std::string::npos);

    CKorimoDoc back;
    ASSERT_TRUE(ProjectIo::open(back, project(), library()).ok());
    EXPECT_EQ(back.m_strProject, "a\rb");
    EXPECT_EQ(back.m_works[0].m_strName, "\r土方");
    EXPECT_EQ(back.m_resourceLib.back().m_strName, "名\r称");
    back.SetModifiedFlag(true);
    ASSERT_TRUE(ProjectIo::save(back, project(), library()).ok());
    // Comparing the second save with the first also covers the texts not compared one by one
    // above, such as the predecessors and the unit.
    EXPECT_EQ(readFileOrMissing(project()), project0);
    EXPECT_EQ(readFileOrMissing(library()), library0);

    // At the very end a CR cannot be told from a CR LF line end.
    back.m_strDrafter = "张三\r";
    EXPECT_EQ(ProjectIo::save(back, project(), library()).problem().message(),
              "制图人不能以回车符结尾!");
}

// Editor B runs in a second process: it opens the same project and library,
// adds a resource and saves, while editor A (this process) holds what it read.
void runEditorB(const fs::path &project, const fs::path &library, const ResourceUse &added)
{
    // The child passes its result through the exit code, 0 for success. It leaves with _exit,
    // which skips the exit handlers and buffered output inherited from the test process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CKorimoDoc doc;
        ProjectIo::KnownFiles known;
        bool ok = ProjectIo::open(doc, project, library, &known).ok();
        doc.m_resourceLib.push_back(added);
        doc.m_strDrafter = "B";
        ok = ok && ProjectIo::save(doc, project, library, &known).ok();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    // B has finished before this returns, so the steps of both editors run in a fixed order
    // without a race.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SaveSafetyTest, TwoEditorsKeepEachOthersLibraryEntriesAndSeeProjectChanges)
{
    m_doc.m_resourceLib = {{"R1", "人工", "工日", 1.0f, "人工", 1.0f},
                           {"R2", "砂", "吨", 5.0f, "材料", 0.0f}};
    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());

    CKorimoDoc a;
    // Holds the state A last read or wrote; the save needs it to tell A's own changes from those
    // made on disk meanwhile.
    ProjectIo::KnownFiles known;
    ASSERT_TRUE(ProjectIo::open(a, project(), library(), &known).ok());
    EXPECT_FALSE(ProjectIo::changedSince(project(), *known.project));

    runEditorB(project(), library(), {"B1", "B的资源", "个", 2.0f, "其它", 1.0f});
    // A's save is told that the project changed under it.
    EXPECT_TRUE(ProjectIo::changedSince(project(), *known.project));

    // A adds its own entry and changes R2, which B did not touch.
    a.m_resourceLib.push_back({"A1", "A的资源", "个", 3.0f, "其它", 1.0f});
    a.m_resourceLib[1].m_fPrice = 6.0f;
    // The save goes through although the project has changed; asking changedSince first is up to
    // the caller. In the library, A's R1, R2 and A1 come first, with R2 at its new price, and B1
    // from the disk follows.
    ASSERT_TRUE(ProjectIo::save(a, project(), library(), &known).ok());
    EXPECT_TRUE(known.keptFromDisk.empty());
    const Expected<ResourceList> read = ProjectIo::readLibrary(library());
    ASSERT_TRUE(read.ok());
    const ResourceList &onDisk = *read;
    std::vector<std::string> codes;
    for (const ResourceUse &entry : onDisk)
        codes.push_back(entry.m_strCode);
    EXPECT_EQ(codes, (std::vector<std::string>{"R1", "R2", "A1", "B1"}));
    EXPECT_EQ(onDisk[1].m_fPrice, 6.0f);
    EXPECT_EQ(a.m_resourceLib, onDisk); // the editor shows what it wrote
    // The save has refreshed known, so A's own write does not count as a change by someone else.
    EXPECT_FALSE(ProjectIo::changedSince(project(), *known.project));

    // Both change R1: the file's version stays and A is told which code.
    runEditorB(project(), library(), {"B2", "又一个", "个", 2.0f, "其它", 1.0f});
    {
        // B's second run changed R1 as well, by hand in the file.
        Expected<ResourceList> edited = ProjectIo::readLibrary(library());
        ASSERT_TRUE(edited.ok());
        (*edited)[0].m_strName = "B改的";
        const Expected<std::string> bytes = LibraryFile::write(*edited);
        ASSERT_TRUE(bytes.ok());
        writeWholeFile(library(), *bytes);
    }
    // R1 now has three names: 人工 as A last saw it, B改的 on disk and A改的 in memory. With both sides
    // changed, the disk wins and the code is put in keptFromDisk.
    a.m_resourceLib[0].m_strName = "A改的";
    ASSERT_TRUE(ProjectIo::save(a, project(), library(), &known).ok());
    EXPECT_EQ(known.keptFromDisk, std::vector<std::string>{"R1"});
    EXPECT_EQ(a.m_resourceLib[0].m_strName, "B改的");
    EXPECT_EQ(a.m_resourceLib.back().m_strCode, "B2");
}

TEST_F(SaveSafetyTest, ConcurrentSavesUnderTheLockLoseNoEntry)
{
    ASSERT_TRUE(ProjectIo::save(m_doc, project(), library()).ok());
    constexpr int kEditors = 3;
    constexpr int kSaves = 15;
    std::vector<pid_t> children;
    for (int editor = 0; editor < kEditors; ++editor) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            CKorimoDoc doc;
            ProjectIo::KnownFiles known;
            ok = ProjectIo::open(doc, project(), library(), &known).ok();
            // A project file per editor leaves the library as the single file they compete for.
            const fs::path own = m_dir / ("editor" + std::to_string(editor) + ".dat");
            for (int i = 0; ok && i < kSaves; ++i) {
                // Codes run from E0-0 to E2-14 without repeating, so each of the 3 × 15 = 45
                // entries can be traced to its editor.
                doc.m_resourceLib.push_back({"E" + std::to_string(editor) + "-" + std::to_string(i),
                                             "名", "", 1.0f, "人工", 1.0f});
                // If reading, merging and replacing were not one locked step, two editors could
                // start from the same library and the later rename would drop the other's new
                // entry.
                ok = ProjectIo::save(doc, own, library(), &known).ok();
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Expected<ResourceList> read = ProjectIo::readLibrary(library());
    ASSERT_TRUE(read.ok());
    const ResourceList &onDisk = *read;
    std::set<std::string> codes;
    for (const ResourceUse &entry : onDisk)
        codes.insert(entry.m_strCode);
    for (int editor = 0; editor < kEditors; ++editor)
        for (int i = 0; i < kSaves; ++i)
            EXPECT_TRUE(codes.count("E" + std::to_string(editor) + "-" + std::to_string(i)))
                << editor << " " << i;
}

} // namespace

/*
 * Exercises CRecoveryCopy, which keeps a copy of an open project in a slot of a recovery folder so
 * that a later start can take it over. A claim holds one slot; writing stores the project, its
 * library and its path there, and restoring reads them back into a document. Most tests work in a
 * folder of their own and compare documents by their stored bytes. Some damage the files or make
 * one file operation fail, and one kills a child process that holds a copy.
 */
#include "core/storage/recovery_copy.h"

#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"
#include "support/faulty_file_output.h"
#include "support/file_bytes.h"
#include "support/sample_project.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace korimo;

namespace {

namespace fs = std::filesystem;

// The stored form of a document with its library: equal bytes, equal projects.
std::string storedForm(const CKorimoDoc &doc)
{
    const Expected<std::string> bytesWritten = ProjectFile::write(doc);
    EXPECT_TRUE(bytesWritten.ok());
    std::string bytes = bytesWritten.value_or("");
    // The library has a file of its own, so its entries are added here, by code, name and amount
    // only. The restore test therefore also compares the two lists directly.
    for (const ResourceUse &entry : doc.m_resourceLib)
        bytes +=
            '|' + entry.m_strCode + '|' + entry.m_strName + '|' + std::to_string(entry.m_fAmount);
    return bytes;
}

// Differs from the sample in title, works and library, so a restore that mixes the two or does
// nothing is noticed. It empties the document first and can be used on a filled one.
void fillOtherProject(CKorimoDoc &doc)
{
    doc.DeleteContents(0.0);
    doc.m_strProject = "另一个工程";
    doc.m_works.append().m_strName = "放线";
    doc.m_resourceLib.push_back({"N", "新资源", "个", 1.0f, "其它", 1.0f});
}

class RecoveryCopyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep tests that run at the same time apart. The folder is
        // deleted before use because a killed run with the same id may have left one.
        m_root = fs::temp_directory_path() /
                 ("korimo-recovery-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        // Not created here: the claim has to make this folder and its parent itself.
        m_folder = m_root / "data" / "recovery";
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Records a failure and returns null, so callers must assert the pointer before using it. The
    // streamed message is evaluated only when the check fails, so problem() is not asked for after
    // a success.
    std::unique_ptr<CRecoveryCopy> claim() const
    {
        Expected<std::unique_ptr<CRecoveryCopy>> claimed = CRecoveryCopy::claim(m_folder);
        EXPECT_TRUE(claimed.ok()) << claimed.problem().message();
        return claimed ? std::move(*claimed) : nullptr;
    }

    // A directory is listed in no fixed order. The set sorts the names, so two listings can be
    // compared directly.
    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path m_root;
    fs::path m_folder;
};

// The folder is chosen from values passed in, so no environment variable has to be changed and
// nothing touches the disk.
TEST(RecoveryFolder, FollowsTheOverrideThenTheDataHome)
{
    struct Case
    {
        const char *name;
        CRecoveryCopy::FolderInputs inputs;
        fs::path expected;
    };
    // The inputs stand in the order override, data home, home. An override is used as it is, while
    // korimo/recovery is appended to the data home. A relative data home such as "rel" counts as
    // not set, so the choice falls through to the home folder.
    const std::vector<Case> cases = {
        {"override wins", {"/tmp/r", "/x", "/home/u"}, "/tmp/r"},
        {"data home", {std::nullopt, "/x", "/home/u"}, "/x/korimo/recovery"},
        {"relative data home ignored",
         {std::nullopt, "rel", "/home/u"},
         "/home/u/.local/share/korimo/recovery"},
        {"home", {std::nullopt, std::nullopt, "/home/u"}, "/home/u/.local/share/korimo/recovery"},
        {"nowhere", {std::nullopt, std::nullopt, std::nullopt}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CRecoveryCopy::chooseFolder(c.inputs), c.expected) << c.name;
}

TEST_F(RecoveryCopyTest, RestoreGivesBackProjectLibraryAndPathOverWhatWasOpen)
{
    CKorimoDoc saved;
    fillSampleProject(saved);
    // Any byte may be in a path, a line feed too.
    const std::string path = "/home/u/工程/a\nb.dat";
    auto copy = claim();
    ASSERT_TRUE(copy);
    // Claiming a slot does not make a copy; the first write does.
    EXPECT_FALSE(copy->exists());
    const Outcome written = copy->write(saved, path);
    ASSERT_TRUE(written.ok()) << written.problem().message();
    EXPECT_TRUE(copy->exists());

    CKorimoDoc open;
    fillOtherProject(open);
    const Expected<std::string> restored = copy->restore(open);
    ASSERT_TRUE(restored.ok()) << restored.problem().message();
    const std::string &restoredPath = *restored;
    EXPECT_EQ(storedForm(open), storedForm(saved));
    EXPECT_EQ(open.m_resourceLib, saved.m_resourceLib);
    // What came back has not been saved to the project's own file, so the document has to count as
    // modified.
    EXPECT_TRUE(open.IsModified());
    EXPECT_EQ(restoredPath, path);

    // An untitled project has no path.
    ASSERT_TRUE(copy->write(saved, "").ok());
    // An empty path is a successful result and must not be mistaken for a failed restore.
    const Expected<std::string> untitled = copy->restore(open);
    ASSERT_TRUE(untitled.ok());
    EXPECT_EQ(*untitled, "");
}

TEST_F(RecoveryCopyTest, RewritesKeepOnePairOfFilesAndRemoveLeavesOnlyTheLock)
{
    auto copy = claim();
    ASSERT_TRUE(copy);
    CKorimoDoc doc;
    fillSampleProject(doc);
    for (int round = 0; round < 3; ++round) {
        doc.m_strProject = "round " + std::to_string(round);
        ASSERT_TRUE(copy->write(doc, "/p.dat").ok());
        const std::set<std::string> names = files();
        // The four are the lock, the slot's .copy file, and one project file with its library. A
        // write that did not delete the pair it replaced would leave six.
        EXPECT_EQ(names.size(), 4u) << "round " << round;
        EXPECT_TRUE(names.count("slot-0.lock") && names.count("slot-0.copy")) << "round " << round;
    }
    CKorimoDoc back;
    const Expected<std::string> path = copy->restore(back);
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(back.m_strProject, "round 2");

    // This ends the copy but not the claim: the lock file stays, and the same object can write
    // again, as the test of damaged copies does.
    copy->remove();
    EXPECT_FALSE(copy->exists());
    EXPECT_EQ(files(), std::set<std::string>{"slot-0.lock"});
}

TEST_F(RecoveryCopyTest, FolderIsPrivateToItsOwner)
{
    auto copy = claim();
    ASSERT_TRUE(copy);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(m_folder.c_str(), &info), 0);
    // A folder made with the common mode 0755 would let other users read the projects copied here.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(RecoveryCopyTest, RunningEditorsHoldSeparateSlotsAndALeftCopyIsClaimedFirst)
{
    CKorimoDoc doc;
    fillSampleProject(doc);
    auto first = claim();
    auto second = claim();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->slot(), second->slot());

    ASSERT_TRUE(first->write(doc, "/first.dat").ok());
    doc.m_strProject = "second";
    ASSERT_TRUE(second->write(doc, "/second.dat").ok());
    CKorimoDoc back;
    // The second editor wrote later, yet the first must get its own copy back.
    Expected<std::string> path = first->restore(back);
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(*path, "/first.dat");

    // The first editor ends normally, the second without removing its copy: the
    // next one to start finds that copy although a lower slot is free.
    const int leftSlot = second->slot();
    // Destroying the object frees the slot but leaves the copy on disk; only remove() deletes it.
    second.reset();
    first->remove();
    first.reset();
    auto next = claim();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->slot(), leftSlot);
    path = next->restore(back);
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(*path, "/second.dat");
    EXPECT_EQ(back.m_strProject, "second");
}

TEST_F(RecoveryCopyTest, EditorKilledWhileHoldingACopyLeavesItForTheNextStart)
{
    // The child reports over ready that its copy is written, then waits on release until the
    // parent lets it die.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The parent has claimed nothing yet, so the child starts without an inherited slot.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Calls claim directly and not through the fixture's helper: a failed expectation in the
        // child would not reach the parent's results, so success travels as one byte.
        const Expected<std::unique_ptr<CRecoveryCopy>> claimed = CRecoveryCopy::claim(m_folder);
        CKorimoDoc doc;
        fillSampleProject(doc);
        const bool written = claimed.ok() && (*claimed)->write(doc, "/killed.dat").ok();
        const char report = written ? '1' : '0';
        (void)!::write(ready[1], &report, 1);
        // This read blocks and keeps the slot held while the parent tries to claim one of its own.
        char go = 0;
        (void)!::read(release[0], &go, 1);
        ::raise(SIGKILL); // no destructor, no clean-up: as in a crash
    }
    char report = 0;
    // Blocks until the child has written its copy, so the claim below cannot run too early.
    ASSERT_EQ(::read(ready[0], &report, 1), 1);
    ASSERT_EQ(report, '1');
    {
        // While the editor runs its copy is not another editor's to take.
        auto other = claim();
        ASSERT_TRUE(other);
        // The child was first in an empty folder and holds slot 0. This claim ends with the block,
        // before the next editor starts.
        EXPECT_NE(other->slot(), 0);
        EXPECT_FALSE(other->exists());
    }
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    // The child must be gone before the next claim, or its slot could still be held.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Shows that the child died from a signal and did not reach a normal exit that might have
    // tidied up.
    ASSERT_TRUE(WIFSIGNALED(status));
    for (const int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);

    auto next = claim();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->slot(), 0);
    CKorimoDoc back;
    const Expected<std::string> path = next->restore(back);
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(*path, "/killed.dat");
    CKorimoDoc expected;
    fillSampleProject(expected);
    EXPECT_EQ(storedForm(back), storedForm(expected));
}

TEST_F(RecoveryCopyTest, EverySlotTakenIsAFailure)
{
    // The claims must stay alive in the vector, since destroying one would free its slot.
    std::vector<std::unique_ptr<CRecoveryCopy>> held;
    for (int i = 0; i < CRecoveryCopy::kSlotCount; ++i)
        held.push_back(claim());
    const Expected<std::unique_ptr<CRecoveryCopy>> claimed = CRecoveryCopy::claim(m_folder);
    EXPECT_FALSE(claimed.ok());
    // The word for "occupied" must appear, so that a failure for some other reason does not pass.
    EXPECT_NE(claimed.problem().message().find("占用"), std::string::npos)
        << claimed.problem().message();
}

TEST_F(RecoveryCopyTest, FolderThatCannotBeMadeIsAFailure)
{
    // The root is made by hand because the file that blocks the claim has to lie inside it.
    fs::create_directories(m_root);
    writeWholeFile(m_root / "data", "a file where the folder should be");
    EXPECT_FALSE(CRecoveryCopy::claim(m_folder).ok());
    // An empty path is what chooseFolder gives when no input is set.
    EXPECT_FALSE(CRecoveryCopy::claim("").ok());
}

TEST_F(RecoveryCopyTest, DamagedCopyIsRefusedAndLeavesTheDocumentAlone)
{
    CKorimoDoc saved;
    fillSampleProject(saved);
    struct Case
    {
        const char *name;
        std::string file;                    // under the slot's folder
        std::optional<std::string> contents; // nullopt = remove the file
        const char *reason;                  // part of the reason given
    };
    // A copy is judged more strictly than a user's files. ProjectIo::open accepts an empty project
    // file and a missing library, but here both mean that part of the copy was lost. The second
    // side file lacks only its last line feed, and the third names generation c where only a and b
    // exist. Lengths are passed where the literal contains zero bytes.
    const std::vector<Case> cases = {
        {"side file garbage", "slot-0.copy", "not a copy", "slot-0.copy 已损坏"},
        {"side file cut short", "slot-0.copy", "Korimo recovery copy 1\na\n/p.dat",
         "slot-0.copy 已损坏"},
        {"side file names no generation", "slot-0.copy", "Korimo recovery copy 1\nc\n/p.dat\n",
         "slot-0.copy 已损坏"},
        {"side file too long", "slot-0.copy", std::string(70000, 'x'), "slot-0.copy 已损坏"},
        {"project cut short", "slot-0.project-a.dat", std::string("\x01\x00", 2),
         "slot-0.project-a.dat 在第"},
        {"project empty", "slot-0.project-a.dat", "", "slot-0.project-a.dat 已损坏"},
        {"project missing", "slot-0.project-a.dat", std::nullopt,
         "无法打开文件 slot-0.project-a.dat"},
        {"library cut short", "slot-0.library-a.dat", std::string("\x05\x00\x00\x00", 4),
         "slot-0.library-a.dat 在第 4 字节处损坏"},
        {"library missing", "slot-0.library-a.dat", std::nullopt,
         "无法打开文件 slot-0.library-a.dat"},
    };
    for (const Case &c : cases) {
        auto copy = claim();
        ASSERT_TRUE(copy);
        // Drops the copy left by the previous case, so that the next write uses generation a,
        // which the file names in the cases rely on.
        copy->remove();
        ASSERT_TRUE(copy->write(saved, "/p.dat").ok()) << c.name;
        ASSERT_TRUE(files().count("slot-0.project-a.dat")) << c.name;
        // Tests whether a value is present, not whether it is empty: "" truncates the file, and
        // only nullopt removes it.
        if (c.contents)
            writeWholeFile(m_folder / c.file, *c.contents);
        else
            fs::remove(m_folder / c.file);

        CKorimoDoc open;
        fillOtherProject(open);
        // Cleared so that a refused restore that marked the document as modified would show.
        open.SetModifiedFlag(false);
        const std::string before = storedForm(open);
        const Expected<std::string> restored = copy->restore(open);
        EXPECT_FALSE(restored.ok()) << c.name;
        EXPECT_NE(restored.problem().message().find(c.reason), std::string::npos)
            << c.name << ": " << restored.problem().message();
        EXPECT_EQ(storedForm(open), before) << c.name;
        EXPECT_FALSE(open.IsModified()) << c.name;
        // A refused restore must not delete the copy, damaged as it is.
        EXPECT_TRUE(copy->exists()) << c.name;
    }
}

TEST_F(RecoveryCopyTest, FailureAtAnyStepKeepsThePreviousCopy)
{
    using Step = CFaultyFileOutput::Step;
    auto copy = claim();
    ASSERT_TRUE(copy);
    CKorimoDoc previous;
    fillSampleProject(previous);
    CKorimoDoc next;
    fillOtherProject(next);

    CFaultyFileOutput counting;
    ASSERT_TRUE(copy->write(next, "/next.dat", counting).ok());
    // One rename each for the project, the library and the .copy file.
    ASSERT_EQ(counting.calls(Step::Replace), 3);

    int faults = 0;
    for (const CFaultyFileOutput::Fault &fault : everyFault(counting)) {
        const std::string where = faultText(fault);
        // Both generations in turn hold the copy being replaced.
        for (int generation = 0; generation < 2; ++generation) {
            ASSERT_TRUE(copy->write(previous, "/previous.dat").ok()) << where;
            if (generation == 1) {
                ASSERT_TRUE(copy->write(previous, "/previous.dat").ok()) << where;
            }
            // The failed write must leave exactly these names: no half-written file added and none
            // of the old pair deleted.
            const std::set<std::string> before = files();

            CFaultyFileOutput faulty(fault);
            const Outcome written = copy->write(next, "/next.dat", faulty);
            ASSERT_TRUE(faulty.triggered()) << where;
            ++faults;
            EXPECT_FALSE(written.ok()) << where;
            EXPECT_EQ(files(), before) << where;
            CKorimoDoc back;
            const Expected<std::string> path = copy->restore(back);
            ASSERT_TRUE(path.ok()) << where;
            // The two projects differ, so equal stored bytes prove that the earlier copy is still
            // the one in force.
            EXPECT_EQ(storedForm(back), storedForm(previous)) << where;
            EXPECT_EQ(*path, "/previous.dat") << where;
        }
    }
    // Each fault is counted twice, once for each pass of the inner loop, so 30 stands for 15
    // different faults.
    EXPECT_GE(faults, 30);
}

TEST_F(RecoveryCopyTest, TextThatCannotBeStoredKeepsThePreviousCopy)
{
    auto copy = claim();
    ASSERT_TRUE(copy);
    CKorimoDoc doc;
    fillSampleProject(doc);
    ASSERT_TRUE(copy->write(doc, "/p.dat").ok());
    const std::set<std::string> before = files();

    CKorimoDoc unstorable;
    fillSampleProject(unstorable);
    // The emoji cannot be written in GBK, so the project is refused for its text although every
    // file operation would work.
    unstorable.m_works[0].m_strName = "土方😀";
    EXPECT_FALSE(copy->write(unstorable, "/p.dat").ok());
    EXPECT_EQ(files(), before);
    CKorimoDoc back;
    const Expected<std::string> path = copy->restore(back);
    ASSERT_TRUE(path.ok());
    // The same file names alone would not show that their contents survived, so the copy is read
    // back as well.
    EXPECT_EQ(storedForm(back), storedForm(doc));
}

} // namespace

// A recovery folder that someone else can reach is refused, and nothing another
// user plants in it (a link as lock file, a copy of their own) is used; copies
// are private however the umask is set, and temporary files of killed writes go.
#include "core/model/korimo_doc.h"
#include "core/storage/recovery_copy.h"
#include "support/sample_project.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

using namespace korimo;

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 4321;

class RecoveryFolderSafetyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() /
                 ("korimo-recsafe-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_folder = m_root / "recovery";
    }
    void TearDown() override { fs::remove_all(m_root); }

    Outcome claim(std::unique_ptr<CRecoveryCopy> &copy) const { return claimIn(m_folder, copy); }

    static Outcome claimIn(const fs::path &folder, std::unique_ptr<CRecoveryCopy> &copy)
    {
        Expected<std::unique_ptr<CRecoveryCopy>> claimed = CRecoveryCopy::claim(folder);
        copy.reset();
        if (!claimed)
            return claimed.problem();
        copy = std::move(*claimed);
        return Outcome::done();
    }

    fs::path m_root;
    fs::path m_folder;
};

TEST_F(RecoveryFolderSafetyTest, FolderOthersCanReachIsRefused)
{
    std::unique_ptr<CRecoveryCopy> copy;
    // World-writable, as a shared folder would be.
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(m_folder.c_str(), 0777), 0);
    Outcome claimed = claim(copy);
    EXPECT_FALSE(claimed.ok());
    EXPECT_NE(claimed.problem().message().find("不安全"), std::string::npos)
        << claimed.problem().message();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(fs::exists(m_folder / "slot-0.lock"));

    // Readable by the group is refused as well: a copy may hold a password.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0750), 0);
    EXPECT_FALSE(claim(copy).ok());

    // A link to a private folder of someone else's choosing.
    fs::remove(m_folder);
    fs::create_directory(m_root / "elsewhere");
    ASSERT_EQ(::chmod((m_root / "elsewhere").c_str(), 0700), 0);
    fs::create_directory_symlink(m_root / "elsewhere", m_folder);
    claimed = claim(copy);
    EXPECT_FALSE(claimed.ok());
    EXPECT_NE(claimed.problem().message().find("符号链接"), std::string::npos)
        << claimed.problem().message();
    EXPECT_TRUE(fs::is_empty(m_root / "elsewhere"));

    // A private folder of the user is fine, made 0700 when missing.
    fs::remove(m_folder);
    ASSERT_TRUE(claim(copy).ok());
    struct stat info = {};
    ASSERT_EQ(::lstat(m_folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(RecoveryFolderSafetyTest, PlantedLockLinkIsNotFollowed)
{
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    const fs::path victim = m_root / "victim-file";
    fs::create_symlink(victim, m_folder / "slot-0.lock");
    std::unique_ptr<CRecoveryCopy> copy;
    ASSERT_TRUE(claim(copy).ok());
    EXPECT_NE(copy->slot(), 0);
    EXPECT_FALSE(fs::exists(victim)); // nothing was created through the link
}

TEST_F(RecoveryFolderSafetyTest, CopiesAreOwnerOnlyWhateverTheUmask)
{
    std::unique_ptr<CRecoveryCopy> copy;
    ASSERT_TRUE(claim(copy).ok());
    CKorimoDoc doc;
    fillSampleProject(doc); // holds a password
    const mode_t previous = ::umask(0);
    const Outcome written = copy->write(doc, "/home/u/p.dat");
    ::umask(previous);
    ASSERT_TRUE(written.ok()) << written.problem().message();
    for (const auto &entry : fs::directory_iterator(m_folder)) {
        struct stat info = {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u) << entry.path();
    }
    ASSERT_TRUE(copy->copyTime().has_value());
}

TEST_F(RecoveryFolderSafetyTest, StaleTemporaryFilesAreRemovedAtClaim)
{
    ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0);
    std::ofstream(m_folder / ".korimo-dead0000.tmp") << std::string(4096, 'x');
    std::ofstream(m_folder / ".slot-0.project-a.dat.123456789.tmp") << "earlier naming";
    std::unique_ptr<CRecoveryCopy> copy;
    ASSERT_TRUE(claim(copy).ok());
    EXPECT_FALSE(fs::exists(m_folder / ".korimo-dead0000.tmp"));
    EXPECT_FALSE(fs::exists(m_folder / ".slot-0.project-a.dat.123456789.tmp"));
}

// Runs body in a child process as another user; its exit code.
int asOtherUser(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RecoveryFolderSafetyTest, AnotherUserCanNeitherReadNorPlantCopies)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second user needs root to switch to a temporary uid";
    ::chmod(m_root.c_str(), 0755);
    std::unique_ptr<CRecoveryCopy> copy;
    ASSERT_TRUE(claim(copy).ok());
    CKorimoDoc doc;
    fillSampleProject(doc);
    ASSERT_TRUE(copy->write(doc, "/home/u/p.dat").ok());
    const fs::path projectCopy = m_folder / "slot-0.project-a.dat";
    ASSERT_TRUE(fs::exists(projectCopy));

    // The other user cannot open the copy, nor even list the folder.
    EXPECT_EQ(asOtherUser([&] { return ::open(projectCopy.c_str(), O_RDONLY) < 0 ? 0 : 1; }), 0);
    EXPECT_EQ(asOtherUser([&] { return ::access(m_folder.c_str(), R_OK) != 0 ? 0 : 1; }), 0);

    // A folder the other user owns is refused by this user.
    const fs::path theirs = m_root / "theirs";
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
    std::unique_ptr<CRecoveryCopy> planted;
    const Outcome claimed = claimIn(theirs, planted);
    EXPECT_FALSE(claimed.ok());
    EXPECT_NE(claimed.problem().message().find("其他用户"), std::string::npos)
        << claimed.problem().message();

    // A copy that belongs to someone else is not restored, even in the user's folder.
    ASSERT_EQ(::chown(projectCopy.c_str(), kOtherUser, kOtherUser), 0);
    CKorimoDoc restored;
    const Expected<std::string> read = copy->restore(restored);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.problem().message().find("其他用户"), std::string::npos)
        << read.problem().message();

    // A lock file of another user is not used.
    copy.reset();
    ASSERT_EQ(::chown((m_folder / "slot-0.lock").c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_TRUE(claim(copy).ok());
    EXPECT_NE(copy->slot(), 0);
}

} // namespace

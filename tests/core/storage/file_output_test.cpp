/*
 * Saves in two steps: the content is staged in a temporary file beside its target, then replace
 * puts it in the target's place. The tests check the permissions of the result, the wording of
 * failures and that a failed staging leaves nothing in the folder.
 */
#include "core/storage/file_output.h"
#include "support/temp_folder_test.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace korimo;

namespace {

namespace fs = std::filesystem;

using FileOutputTest = TempFolderTest;

TEST_F(FileOutputTest, NewFileGetsTheUsualPermissionsNotThoseOfATemporaryFile)
{
    // With this mask a new file's usual 0666 becomes 0644. The mask belongs to the whole process,
    // so it is restored before the first assertion that could leave the test.
    const mode_t previous = ::umask(022);
    CPosixFileOutput output;
    const Expected<fs::path> result = StageFile(output, m_dir / "new.dat", "abc");
    ::umask(previous);
    ASSERT_TRUE(result.ok()) << result.problem().message();
    const fs::path staged = *result;
    EXPECT_EQ(staged.parent_path(), m_dir);
    ASSERT_TRUE(output.replace(staged, m_dir / "new.dat").ok());

    struct stat info
    {
    };
    ASSERT_EQ(::stat((m_dir / "new.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_FALSE(fs::exists(staged));
}

TEST_F(FileOutputTest, StagingInAMissingFolderFailsWithTheFolderNamed)
{
    CPosixFileOutput output;
    const Expected<fs::path> result = StageFile(output, m_dir / "gone" / "x.dat", "abc");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.problem().message(),
              "无法写入文件 x.dat: 文件夹 " + (m_dir / "gone").string() + " 不存在");
    EXPECT_TRUE(fs::is_empty(m_dir));
}

// Real file systems that refuse the save: the reason names the file being saved,
// never the temporary file, and says why in the user's words.
TEST_F(FileOutputTest, DiskFailuresNameTheSavedFileAndTheCause)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    struct Case
    {
        unsigned long flags;
        std::string reason;
    };
    // The first case puts 256 KiB into a file system of 64 KiB; the second cannot create a file at
    // all.
    for (const Case &c : {Case{0, "无法写入文件 ziyuan.dat: 磁盘空间不足"},
                          Case{MS_RDONLY, "无法写入文件 ziyuan.dat: 文件系统是只读的"}}) {
        if (::mount("korimo-test", m_dir.c_str(), "tmpfs", c.flags, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here";
        CPosixFileOutput output;
        const Expected<fs::path> result =
            StageFile(output, m_dir / "ziyuan.dat", std::string(256 * 1024, 'x'));
        // Looked at before unmounting, since afterwards the path shows the folder underneath,
        // which would be empty whatever the staging left.
        const bool empty = fs::is_empty(m_dir);
        ::umount(m_dir.c_str());
        EXPECT_EQ(result.problem().message(), c.reason);
        EXPECT_TRUE(empty) << c.reason;
    }
}

} // namespace

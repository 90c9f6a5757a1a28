/*
 * Stages contents in a temporary file beside the target and then moves it into place, checking
 * permissions, location and the failure path against a real folder.
 */
#include "core/model/file_output.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FileOutputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time apart; the removal below
        // clears leftovers of an earlier run with the same id.
        m_dir = fs::temp_directory_path() / ("korimo-output-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

TEST_F(FileOutputTest, NewFileGetsTheUsualPermissionsNotThoseOfATemporaryFile)
{
    // With this mask 0666 becomes 0644, the mode expected below. The mask belongs to the whole
    // process, so it is restored before an assertion can leave the test.
    const mode_t previous = ::umask(022);
    CPosixFileOutput output;
    fs::path staged;
    const FileResult result = stageFile(output, m_dir / "new.dat", "abc", staged);
    ::umask(previous);
    ASSERT_TRUE(result.ok()) << result.reason();
    EXPECT_EQ(staged.parent_path(), m_dir);
    ASSERT_TRUE(output.replace(staged, m_dir / "new.dat").ok());

    struct stat info{};
    ASSERT_EQ(::stat((m_dir / "new.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_FALSE(fs::exists(staged));
}

TEST_F(FileOutputTest, StagingInAMissingFolderFailsWithTheFolderNamed)
{
    CPosixFileOutput output;
    // Starts non-empty to prove that a failed staging clears the path.
    fs::path staged = "stale";
    const FileResult result = stageFile(output, m_dir / "gone" / "x.dat", "abc", staged);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.reason().find((m_dir / "gone").string()), std::string::npos) << result.reason();
    EXPECT_TRUE(staged.empty());
    // The missing folder must not have been created on the way.
    EXPECT_TRUE(fs::is_empty(m_dir));
}

} // namespace

#include "core/storage/file_input.h"
#include "core/storage/mapped_file.h"

#include "support/file_bytes.h"
#include "support/temp_folder_test.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using namespace korimo;

namespace {

using MappedFileTest = TempFolderTest;

std::string pagesOf(char fill, std::size_t pages)
{
    return std::string(pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), fill);
}

TEST_F(MappedFileTest, GivesTheBytesOfTheFile)
{
    for (const std::string &content : {std::string(), std::string("a\nb"), pagesOf('x', 3) + "y"}) {
        const std::filesystem::path path = m_dir / "file.dat";
        writeWholeFile(path, content);
        const Expected<CMappedFile> file = CMappedFile::open(path);
        ASSERT_TRUE(file) << file.problem().message();
        EXPECT_EQ(file->bytes(), content);
        EXPECT_TRUE(file->intact());
    }
}

TEST_F(MappedFileTest, RefusesAsReadingWouldWithTheSameMessage)
{
    std::filesystem::create_directories(m_dir / "folder");
    writeWholeFile(m_dir / "long.dat", "0123456789");
    const struct
    {
        std::filesystem::path path;
        std::size_t limit;
    } cases[] = {
        {m_dir / "missing.dat", SIZE_MAX}, {m_dir / "folder", SIZE_MAX}, {m_dir / "long.dat", 4}};
    for (const auto &[path, limit] : cases) {
        const Expected<CMappedFile> mapped = CMappedFile::open(path, limit);
        const Expected<std::string> read = FileInput::readRegularFile(path, limit);
        ASSERT_FALSE(mapped) << path;
        ASSERT_FALSE(read) << path;
        EXPECT_EQ(mapped.problem().message(), read.problem().message());
    }
}

// A file cut short in place while mapped: reading its vanished pages gives zeros
// instead of a bus error that ends the process, and the file no longer counts as
// intact.
TEST_F(MappedFileTest, FileCutShortWhileMappedReadsAsZerosAndIsNotIntact)
{
    const std::filesystem::path path = m_dir / "file.dat";
    const std::string content = pagesOf('x', 4);
    writeWholeFile(path, content);
    const Expected<CMappedFile> file = CMappedFile::open(path);
    ASSERT_TRUE(file);
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    const std::string_view bytes = file->bytes();
    std::size_t zeros = 0;
    for (const char c : bytes)
        zeros += c == '\0' ? 1 : 0;
    EXPECT_EQ(zeros, content.size());
    EXPECT_FALSE(file->intact());
    EXPECT_NE(file->changedProblem().message().find("file.dat"), std::string::npos);

    // Mapped again, the file is what it is now.
    writeWholeFile(path, "new");
    const Expected<CMappedFile> again = CMappedFile::open(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bytes(), "new");
    EXPECT_TRUE(again->intact());
}

TEST_F(MappedFileTest, FileRewrittenInPlaceIsNotIntact)
{
    const std::filesystem::path path = m_dir / "file.dat";
    writeWholeFile(path, "first");
    const Expected<CMappedFile> file = CMappedFile::open(path);
    ASSERT_TRUE(file);
    // A later modification time, whatever the clock's step.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &times[1]), 0);
    times[1].tv_sec += 10;
    writeWholeFile(path, "other");
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_FALSE(file->intact());
}

TEST_F(MappedFileTest, ABusErrorElsewhereStillEndsTheProcess)
{
    const std::filesystem::path path = m_dir / "file.dat";
    writeWholeFile(path, pagesOf('x', 2));
    // A mapping of the file's own, not through CMappedFile: its bus error is not ours
    // to hide. The handler is installed by opening one mapped file first.
    const Expected<CMappedFile> guarded = CMappedFile::open(path);
    ASSERT_TRUE(guarded);
    EXPECT_DEATH(
        {
            const int fd = ::open(path.c_str(), O_RDONLY);
            auto *const other = static_cast<const volatile char *>(
                ::mmap(nullptr, static_cast<std::size_t>(2 * ::sysconf(_SC_PAGESIZE)), PROT_READ,
                       MAP_SHARED, fd, 0));
            static_cast<void>(::ftruncate(::open(path.c_str(), O_WRONLY), 0));
            static_cast<void>(other[0]);
        },
        "");
}

} // namespace

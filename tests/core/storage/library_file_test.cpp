/*
 * Writes resource lists to the library file's bytes and reads them back, then checks how the path
 * of that file is chosen. The bytes are a four-byte count followed by the entries, with each text
 * ended by a line feed. Reading appends to the list it is given, and a failure carries a reason
 * and a byte offset. The path comes from an override, the program's folder or the user's data
 * folder, in that order.
 */
#include "core/storage/library_file.h"
#include "core/storage/library_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace korimo;

namespace {

using namespace std::string_literals;

TEST(LibraryFile, EmptyLibraryIsFourZeroBytes)
{
    const Expected<std::string> bytesWritten = LibraryFile::write({});
    ASSERT_TRUE(bytesWritten.ok());
    std::string bytes = bytesWritten.value_or("");
    EXPECT_EQ(bytes, "\0\0\0\0"s);
}

TEST(LibraryFile, EntriesReadBackIncludingHiddenOnes)
{
    // The second entry has show flag 0 and must be stored all the same; its euro sign is a single
    // byte in CP936.
    const ResourceList library{{"R01", "人工", "工日", 120.5f, "人工", 1.0f},
                               {"M€", "钢筋", "吨", 4200.0f, "主材", 0.0f}};
    const Expected<std::string> bytesWritten = LibraryFile::write(library);
    ASSERT_TRUE(bytesWritten.ok());
    std::string bytes = bytesWritten.value_or("");
    // The count is little-endian: two entries give 02 00 00 00.
    EXPECT_EQ(bytes.substr(0, 4), "\x02\0\0\0"s);
    EXPECT_EQ(bytes.substr(4, 4), "R01\n");

    ResourceList back;
    ASSERT_TRUE(LibraryFile::read(bytes, back).ok());
    EXPECT_EQ(back, library);
}

TEST(LibraryFile, ReadingAppendsAndToleratesEmptyAndNegative)
{
    ResourceList library;
    EXPECT_TRUE(LibraryFile::read("", library).ok());
    // These bytes are -1 as a signed count, which reads as no entries and not as an error.
    EXPECT_TRUE(LibraryFile::read("\xFF\xFF\xFF\xFF"s, library).ok());
    EXPECT_TRUE(library.empty());

    const Expected<std::string> bytesWritten = LibraryFile::write({{"A", "", "", 0.0f, "", 1.0f}});
    ASSERT_TRUE(bytesWritten.ok());
    std::string bytes = bytesWritten.value_or("");
    library.push_back({"old", "", "", 0.0f, "", 0.0f});
    ASSERT_TRUE(LibraryFile::read(bytes, library).ok());
    ASSERT_EQ(library.size(), 2u);
    EXPECT_EQ(library[1].m_strCode, "A");
}

TEST(LibraryFile, ShortOrOverclaimingFilesFail)
{
    const Expected<std::string> bytesWritten =
        LibraryFile::write({{"A", "B", "C", 1.0f, "D", 1.0f}});
    ASSERT_TRUE(bytesWritten.ok());
    std::string bytes = bytesWritten.value_or("");
    // Starts at 1 because an empty file is accepted as an empty library.
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        ResourceList library;
        EXPECT_FALSE(LibraryFile::read(bytes.substr(0, length), library).ok()) << length;
    }
    std::string overclaiming = bytes;
    // Claims 2147483647 entries where one is present, so reading stops where the second would
    // begin, at the end of the bytes.
    overclaiming.replace(0, 4, "\xFF\xFF\xFF\x7F"s);
    ResourceList library;
    const Outcome result = LibraryFile::read(overclaiming, library);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.problem().message(), "资源记录不完整");
    EXPECT_EQ(result.problem().offset(), bytes.size());

    // The offset is where the unreadable item begins, not where the bytes stop: a cut at 12 leaves
    // two of the price's four bytes, and the offset is 10.
    struct Case
    {
        std::size_t length;
        std::string reason;
        std::size_t offset;
    };
    // Count 0..3, then code "A\n" at 4, name "B\n" at 6, unit at 8, price at 10.
    for (const Case &c : {Case{3, "资源库不完整", 0}, Case{5, "文本没有结束符", 4},
                          Case{12, "资源记录不完整", 10}}) {
        ResourceList cut;
        const Outcome read = LibraryFile::read(bytes.substr(0, c.length), cut);
        EXPECT_EQ(read.problem().message(), c.reason) << c.length;
        EXPECT_EQ(read.problem().offset(), c.offset) << c.length;
    }
}

TEST(LibraryFile, WriteNamesTheEntryThatCannotBeStored)
{
    // Entries are counted from 1 in the message, so the one at index 1 is reported as number 2.
    const Expected<std::string> result =
        LibraryFile::write({{"A", "", "", 0.0f, "", 1.0f}, {"B", "x\ny", "", 0.0f, "", 1.0f}});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.problem().message(), "资源库第2项的资源名称不能含有换行符!");
}

TEST(LibraryLocation, ChoosesOverrideThenWritableExeFolderThenUserData)
{
    struct Case
    {
        const char *label;
        LibraryLocation::Inputs inputs;
        std::filesystem::path expected;
    };
    // The inputs are the override, the program's folder, whether it is writable, the XDG data
    // folder and the home folder. Going down the rows the preferred choices drop out one by one,
    // until the current folder is left.
    const std::vector<Case> cases{
        {"override", {"/srv/lib.dat", "/opt/korimo", true, "/x", "/home/u"}, "/srv/lib.dat"},
        {"writable exe folder",
         {std::nullopt, "/opt/korimo", true, "/x", "/home/u"},
         "/opt/korimo/ziyuan.dat"},
        {"xdg", {std::nullopt, "/usr/bin", false, "/data", "/home/u"}, "/data/korimo/ziyuan.dat"},
        {"relative xdg ignored",
         {std::nullopt, "/usr/bin", false, "rel", "/home/u"},
         "/home/u/.local/share/korimo/ziyuan.dat"},
        {"home",
         {std::nullopt, "/usr/bin", false, std::nullopt, "/home/u"},
         "/home/u/.local/share/korimo/ziyuan.dat"},
        {"nothing known", {std::nullopt, "", false, std::nullopt, std::nullopt}, "./ziyuan.dat"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LibraryLocation::choose(c.inputs), c.expected) << c.label;
}

TEST(LibraryLocation, EnvironmentOverrideIsHonoured)
{
    ::setenv("KORIMO_LIBRARY", "/tmp/korimo-test-library.dat", 1);
    EXPECT_EQ(LibraryLocation::libraryPath(), "/tmp/korimo-test-library.dat");
    ::unsetenv("KORIMO_LIBRARY");
    // Only the file name can be compared here, because the folder depends on the machine running
    // the test.
    EXPECT_EQ(LibraryLocation::libraryPath().filename(), "ziyuan.dat");
}

} // namespace

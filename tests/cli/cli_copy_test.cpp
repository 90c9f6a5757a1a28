/*
 * Checks that copy reproduces a project byte for byte and also leaves a library file behind. Each
 * run gets its library path through KORIMO_LIBRARY in m_dir, so the tests decide whether a library
 * exists, is missing or cannot be opened. The failure cases check the exact message and that no
 * target file appears.
 */
#include "cli/cli_runner.h"

#include "core/model/korimo_doc.h"
#include "core/storage/library_file.h"

#include <fstream>

using namespace korimo;

namespace {

class CliCopyTest : public CliTest
{
protected:
    std::string libraryEnv() const { return "KORIMO_LIBRARY=" + (m_dir / "lib.dat").string(); }
};

TEST_F(CliCopyTest, CopiesTheExampleByteForByteAndWritesTheLibrary)
{
    std::filesystem::copy_file(KORIMO_EXAMPLES "/ziyuan.dat", m_dir / "lib.dat");
    const std::filesystem::path out = m_dir / "copy.dat";
    const CliRun run =
        runCli({"copy", KORIMO_EXAMPLES "/office_building.dat", out.string()}, {libraryEnv()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readWholeFile(out), readWholeFile(KORIMO_EXAMPLES "/office_building.dat"));
    // The library was in place before the run, so equality means that writing it back changed no
    // byte.
    EXPECT_EQ(readWholeFile(m_dir / "lib.dat"), readWholeFile(KORIMO_EXAMPLES "/ziyuan.dat"));
}

TEST_F(CliCopyTest, MissingLibraryIsCreatedEmpty)
{
    const std::filesystem::path out = m_dir / "copy.dat";
    const CliRun run =
        runCli({"copy", KORIMO_EXAMPLES "/office_building.dat", out.string()}, {libraryEnv()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The count constructor is needed: a literal of NUL characters would convert to an empty
    // string.
    EXPECT_EQ(readWholeFile(m_dir / "lib.dat"), std::string(4, '\0'));
}

TEST_F(CliCopyTest, FailuresExitWithOneAndWriteNothing)
{
    const std::filesystem::path out = m_dir / "copy.dat";
    // Seven letters and a newline make 8 bytes, so byte 8 in the message is the end of the file.
    std::ofstream(m_dir / "bad.dat", std::ios::binary) << "Velmora\n";
    const CliRun unreadable =
        runCli({"copy", (m_dir / "bad.dat").string(), out.string()}, {libraryEnv()});
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_EQ(unreadable.err, "korimo-cli copy: 文件 bad.dat 在第 8 字节处损坏: 项目信息不完整\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // The library folder is a plain file: the library cannot be opened, so
    // nothing is saved.
    std::ofstream(m_dir / "plain") << "x";
    const CliRun unwritable = runCli({"copy", KORIMO_EXAMPLES "/office_building.dat", out.string()},
                                     {"KORIMO_LIBRARY=" + (m_dir / "plain" / "lib.dat").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(unwritable.err, "korimo-cli copy: 无法打开文件 lib.dat: 路径中的一项不是文件夹\n");
    // The project itself is readable here, so a missing copy shows that the library failure alone
    // stops the save.
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace

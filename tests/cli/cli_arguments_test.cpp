#include "cli/cli_runner.h"

#include <string>
#include <vector>

using namespace korimo;

namespace {

using CliArgumentsTest = CliTest;

// File names are bytes: a GBK name (not valid UTF-8) is read and written under exactly
// that name, whatever the locale.
TEST_F(CliArgumentsTest, FileNamesPassThroughAsBytes)
{
    const std::string gbkName = "\xB9\xA4\xB3\xCC.dat"; // 工程 in GBK
    const std::filesystem::path out = m_dir / gbkName;
    const CliRun run = runCli({"copy", KORIMO_EXAMPLES "/office_building.dat", out.string()},
                              {"KORIMO_LIBRARY=" + (m_dir / "lib.dat").string(), "LC_ALL=C"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readWholeFile(out), readWholeFile(KORIMO_EXAMPLES "/office_building.dat"));

    const CliRun shown = runCli({"show", out.string(), "--format=json"}, {"LC_ALL=C"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
}

// A refused argument is named as it was typed, the same wording for every command.
TEST_F(CliArgumentsTest, RefusedArgumentsAreNamedAsTyped)
{
    const std::string file = KORIMO_EXAMPLES "/office_building.dat";
    struct Case
    {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"show", file, "--bogus"}, "korimo-cli show: unexpected argument '--bogus'\n"},
        {{"show", file, "extra"}, "korimo-cli show: unexpected argument 'extra'\n"},
        {{"show", file, "--format"}, "korimo-cli show: unexpected argument '--format'\n"},
        {{"analyse", file, "-x"}, "korimo-cli analyse: unexpected argument '-x'\n"},
        {{"generate", "--works", "3", "-o", "x.dat", "more"},
         "korimo-cli generate: unexpected argument 'more'\n"},
        {{"generate", "--seed"}, "korimo-cli generate: unexpected argument '--seed'\n"},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
    const CliRun flagWithValue = runCli({"render", file, "--portrait=1"});
    EXPECT_EQ(flagWithValue.exitCode, 2);
    EXPECT_TRUE(
        flagWithValue.err.starts_with("korimo-cli render: unexpected argument '--portrait=1'\n"))
        << flagWithValue.err;
}

} // namespace

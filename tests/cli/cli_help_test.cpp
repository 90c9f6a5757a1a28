// The top-level help and each command's own usage text say the same.
#include "cli/cli_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace korimo {
namespace {

// Words separated by single spaces, so that where a text wraps does not matter.
std::string words(const std::string &text)
{
    std::istringstream in(text);
    std::string word;
    std::string joined;
    while (in >> word)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

TEST(CliHelpTest, HelpListsEveryCommandWithItsOwnUsage)
{
    const CliRun help = runCli({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::string helpWords = words(help.out);
    for (const char *command :
         {"show", "copy", "render", "analyse", "generate", "convert", "progress"}) {
        // Without arguments every command refuses and prints its usage.
        const CliRun bare = runCli({command});
        EXPECT_EQ(bare.exitCode, 2) << command;
        const std::string lead = "Usage: korimo-cli ";
        const std::size_t at = bare.err.find(lead + command + ' ');
        ASSERT_NE(at, std::string::npos) << command << ": " << bare.err;
        // "render FILE --chart ...": the command's line in the help reads the same.
        const std::string usage = words(bare.err.substr(at + lead.size()));
        EXPECT_NE(helpWords.find(usage), std::string::npos) << command << ": " << usage;
    }
    // The render options that the help once left out.
    for (const char *option :
         {"[--floats]", "[--wavy-free-float]", "[--gantt-float]", "[--curve-earliest]",
          "[--pages auto|single]", "[--pages-wide N]", "[--each-sheet]", "[--password PW]"})
        EXPECT_NE(helpWords.find(option), std::string::npos) << option;
}

} // namespace
} // namespace korimo

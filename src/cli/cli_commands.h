#pragma once

#include <span>
#include <string_view>

namespace korimo {

// The subcommands of korimo-cli. Each takes the arguments after its own name,
// prints to stdout (results) and stderr (reasons), and returns the exit code.
using CliArgs = std::span<const std::string_view>;

struct CliCommand
{
    std::string_view name;
    std::string_view usage;   // arguments, e.g. "FILE [--format table|json]"
    std::string_view summary; // one line for --help
    int (*run)(CliArgs args);
};

// The dispatch table, defined in main.cpp: one row per subcommand.
std::span<const CliCommand> cliCommands();

int runShow(CliArgs args);
int runCopy(CliArgs args);
int runRender(CliArgs args);
int runAnalyse(CliArgs args);
int runGenerate(CliArgs args);
int runConvert(CliArgs args);
int runProgress(CliArgs args);

} // namespace korimo

#pragma once

#include <cstddef>
#include <iosfwd>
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
std::span<const CliCommand> CliCommands();

// The usage texts all come from the table, so --help and each command's own usage
// never disagree. Long argument lists wrap between options.
const CliCommand *FindCliCommand(std::string_view name);
// lead, the command's name and its arguments; continuation lines indented by indent.
void PrintCommandLine(std::ostream &out, std::string_view lead, std::size_t indent,
                      const CliCommand &command);
// "Usage: korimo-cli NAME ARGS..." for one command.
void PrintUsage(std::ostream &out, std::string_view name);

int RunShow(CliArgs args);
int RunCopy(CliArgs args);
int RunRender(CliArgs args);
int RunAnalyse(CliArgs args);
int RunGenerate(CliArgs args);
int RunConvert(CliArgs args);
int RunProgress(CliArgs args);

} // namespace korimo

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
std::span<const CliCommand> cliCommands();

// The usage texts all come from the table, so --help and each command's own usage
// never disagree. Long argument lists wrap between options.
const CliCommand *findCliCommand(std::string_view name);
// lead, the command's name and its arguments; continuation lines indented by indent.
void printCommandLine(std::ostream &out, std::string_view lead, std::size_t indent,
                      const CliCommand &command);
// "Usage: korimo-cli NAME ARGS..." for one command.
void printUsage(std::ostream &out, std::string_view name);

int runShow(CliArgs args);
int runCopy(CliArgs args);
int runRender(CliArgs args);
int runAnalyse(CliArgs args);
int runGenerate(CliArgs args);
int runConvert(CliArgs args);
int runProgress(CliArgs args);

} // namespace korimo

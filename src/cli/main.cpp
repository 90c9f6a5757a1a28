/*
 * Entry point of the program and home of its command table. main matches the first argument
 * against the table and runs the entry's function with the remaining arguments, returning its
 * result as the exit code. The same table feeds the help text and, through CliCommands, the usage
 * lines that commands print on a wrong call.
 */
#include "cli/cli_commands.h"

#include <array>
#include <iostream>
#include <string_view>
#include <vector>

namespace korimo {
namespace {

// The order here is the order in the help. Usage texts are wrapped at spaces outside brackets, so
// a bracketed option stays with its value, while an unbracketed one such as --chart may be parted
// from it.
constexpr std::array kCommands{
    CliCommand{"show", "FILE [--format table|json] [--password PW]",
               "print the particulars and the works of a project", RunShow},
    CliCommand{"copy", "IN OUT [--password PW]",
               "read a project and write it again (with the resource library)", RunCopy},
    CliCommand{"render",
               "FILE --chart double|single|gantt --format bmp|png|pdf|svg -o OUT [--zoom N] "
               "[--paper A3|A4|A5|B5] [--portrait] [--dpi N] [--library PATH] [--analyse] "
               "[--floats] [--wavy-free-float] [--gantt-float] [--curve-earliest] "
               "[--pages auto|single] [--pages-wide N] [--each-sheet] [--password PW]",
               "draw a chart of a project to a picture (bmp, png) or a vector page (pdf, svg)",
               RunRender},
    CliCommand{"analyse", "FILE [--format table|csv|json] [-o OUT.dat] [--password PW]",
               "analyse a project and print its schedule; a loop exits with 2", RunAnalyse},
    CliCommand{"generate", "--works N [--seed S] -o FILE",
               "write a random realistic project (for benchmarks and tests)", RunGenerate},
    CliCommand{"convert",
               "IN OUT [--from dat|mspdi|csv] [--to dat|mspdi|csv] [--library PATH] "
               "[--encoding utf-8|gbk] [--start YYYY-MM-DD] [--password PW]",
               "convert a project between .dat, MS Project XML (.xml) and CSV (.csv)", RunConvert},
    CliCommand{"progress",
               "FILE --check YYYY-MM-DD [--set NAME=P%]... [--set NAME=Rd]... [--save] "
               "[--format table|csv|json] [--password PW]",
               "enter progress at a check date; print points, delays, effects and the forecast",
               RunProgress},
};

void printHelp(std::ostream &out)
{
    out << "Usage: korimo-cli COMMAND [ARGS...]\n\nCommands:\n";
    for (const CliCommand &command : kCommands) {
        PrintCommandLine(out, "  ", 8, command);
        out << "      " << command.summary << '\n';
    }
    out << "\nkorimo-cli --help prints this text.\n";
}

} // namespace

// The span points at the constant table, so it and pointers to its entries stay valid for the
// whole run.
std::span<const CliCommand> CliCommands()
{
    return kCommands;
}

} // namespace korimo

int main(int argc, char **argv)
{
    using namespace korimo;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // A call without arguments is an error: help goes to stderr with code 2, whereas help that was
    // asked for goes to stdout with code 0.
    if (args.empty()) {
        printHelp(std::cerr);
        return 2;
    }
    if (args.front() == "--help" || args.front() == "-h" || args.front() == "help") {
        printHelp(std::cout);
        return 0;
    }
    // Names must match exactly. The command name is cut off before the call, so show receives only
    // its file and options; RunRender puts its own name back for the program it starts.
    for (const CliCommand &command : kCommands) {
        if (command.name == args.front())
            return command.run(CliArgs(args).subspan(1));
    }
    std::cerr << "korimo-cli: unknown command '" << args.front() << "'\n\n";
    printHelp(std::cerr);
    return 2;
}

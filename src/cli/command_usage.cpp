/*
 * Looks up commands by name and prints their usage, wrapped to a fixed width. The table itself
 * comes from CliCommands; PrintUsage finds an entry there and PrintCommandLine lays it out,
 * breaking only between the pieces that argumentGroups returns.
 */
#include "cli/cli_commands.h"

#include <ostream>
#include <string>
#include <vector>

namespace korimo {

namespace {

constexpr std::size_t kLineWidth = 96;

// The arguments in groups that are never split across lines: a bracketed option
// with its value ("[--zoom N]") stays whole.
std::vector<std::string_view> argumentGroups(std::string_view usage)
{
    std::vector<std::string_view> groups;
    std::size_t begin = 0;
    int depth = 0;
    // Runs one step past the last character so that the final group is stored too; the size test
    // comes first, so usage[i] is not read there. The text "FILE [--zoom N] [--save]" gives three
    // groups.
    for (std::size_t i = 0; i <= usage.size(); ++i) {
        if (i == usage.size() || (usage[i] == ' ' && depth == 0)) {
            if (i > begin)
                groups.push_back(usage.substr(begin, i - begin));
            begin = i + 1;
        } else if (usage[i] == '[') {
            ++depth;
        } else if (usage[i] == ']' && depth > 0) {
            --depth;
        }
    }
    return groups;
}

} // namespace

const CliCommand *FindCliCommand(std::string_view name)
{
    for (const CliCommand &command : CliCommands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

void PrintCommandLine(std::ostream &out, std::string_view lead, std::size_t indent,
                      const CliCommand &command)
{
    std::string line(lead);
    line.append(command.name);
    for (const std::string_view group : argumentGroups(command.usage)) {
        // The 1 counts the joining space. The second test keeps the first group beside a short
        // name: "  show" has 6 characters, not more than the indent of 8, so no break follows it.
        // A group wider than the limit is still printed whole.
        if (line.size() + 1 + group.size() > kLineWidth && line.size() > indent) {
            out << line << '\n';
            line.assign(indent, ' ');
            line.append(group);
            continue;
        }
        line += ' ';
        line.append(group);
    }
    out << line << '\n';
}

void PrintUsage(std::ostream &out, std::string_view name)
{
    // An unknown name prints nothing. The indent of 7 is the length of "Usage: ", so wrapped lines
    // start under korimo-cli.
    if (const CliCommand *command = FindCliCommand(name))
        PrintCommandLine(out, "Usage: korimo-cli ", 7, *command);
}

} // namespace korimo

#pragma once

#include "cli/cli_commands.h"

#include <QCommandLineParser>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

// An option of a subcommand: "--works N" takes a value, "--portrait" does not.
// Single-dash names ("-o") are options too; nothing is read as compacted short options.
struct CliOption
{
    std::string_view name; // without dashes: "works", "o"
    bool takesValue = true;
};

// One subcommand's arguments read by QCommandLineParser. Every argument travels through
// Latin-1, one byte to one character, so values come back as the exact bytes given
// (a file name in any encoding survives) while option names, all ASCII, match as usual.
class CommandLine
{
public:
    // maxPositional: how many words other than options the command takes.
    CommandLine(CliArgs args, std::initializer_list<CliOption> options,
                std::size_t maxPositional = SIZE_MAX);

    // False when an option is unknown, lacks its value or has one it does not take,
    // or a word comes beyond maxPositional; refusal() then names the argument:
    // "unexpected argument '--bogus'".
    bool accepted() const { return m_strRefusal.empty(); }
    const std::string &refusal() const { return m_strRefusal; }

    bool isSet(std::string_view name) const;
    std::optional<std::string> value(std::string_view name) const; // the last one given
    std::vector<std::string> values(std::string_view name) const;  // every one, in order
    std::vector<std::string> positional() const;

private:
    static std::optional<std::string> offendingArgument(CliArgs args,
                                                        std::initializer_list<CliOption> options);

    QCommandLineParser m_parser;
    std::string m_strRefusal;
};

// "unexpected argument 'ARG'", the one wording of a refused argument.
std::string UnexpectedArgument(std::string_view arg);

} // namespace korimo

/*
 * Reads a subcommand's arguments through Qt's parser and hands them back as bytes. The constructor
 * does all the parsing and settles the refusal text; the getters then only query the parser by
 * name. Since Qt works on QString, latin1() and bytes() convert on the way in and out. When Qt
 * refuses the list, the arguments are walked a second time to find the one to name.
 */
#include "cli/command_line.h"

#include <QStringList>

#include <algorithm>

namespace korimo {

namespace {

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Undoes latin1(): each character from it has a code up to 255, so toLatin1 loses nothing.
std::string bytes(const QString &text)
{
    return text.toLatin1().toStdString();
}

} // namespace

std::string UnexpectedArgument(std::string_view arg)
{
    return "unexpected argument '" + std::string(arg) + "'";
}

CommandLine::CommandLine(CliArgs args, std::initializer_list<CliOption> options,
                         std::size_t maxPositional)
{
    // In its default mode Qt would read -works as the five options w, o, r, k and s.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const CliOption &option : options) {
        m_parser.addOption(option.takesValue ? QCommandLineOption(latin1(option.name), QString(),
                                                                  QStringLiteral("value"))
                                             : QCommandLineOption(latin1(option.name)));
    }
    QStringList list{QStringLiteral("korimo-cli")}; // the parser skips the program name
    for (const std::string_view arg : args)
        list.append(latin1(arg));
    if (!m_parser.parse(list)) {
        const std::optional<std::string> arg = offendingArgument(args, options);
        // Qt's own wording is the fallback when the second walk finds no culprit.
        m_strRefusal = arg ? UnexpectedArgument(*arg) : bytes(m_parser.errorText());
    } else if (const QStringList words = m_parser.positionalArguments();
               static_cast<std::size_t>(words.size()) > maxPositional)
        m_strRefusal = UnexpectedArgument(bytes(words[static_cast<qsizetype>(maxPositional)]));
}

// The parser says what went wrong only in words; the argument itself is found again
// here so the message names it as typed.
std::optional<std::string> CommandLine::offendingArgument(CliArgs args,
                                                          std::initializer_list<CliOption> options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--")
            break;
        // A lone - counts as a word, not as an option.
        if (arg.size() < 2 || arg.front() != '-')
            continue;
        // For --zoom=3 the name becomes zoom and inlineValue is true; for -o it is o and false.
        std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool inlineValue = equals != std::string_view::npos;
        name = name.substr(0, equals);
        const auto known = std::find_if(options.begin(), options.end(),
                                        [name](const CliOption &o) { return o.name == name; });
        if (known == options.end() || (!known->takesValue && inlineValue))
            return std::string(arg);
        if (known->takesValue && !inlineValue) {
            if (i + 1 == args.size())
                return std::string(arg);
            // Without this skip, a value such as -5 would be taken for an unknown option.
            ++i; // the value, whatever it looks like
        }
    }
    return std::nullopt;
}

bool CommandLine::isSet(std::string_view name) const
{
    return m_parser.isSet(latin1(name));
}

std::optional<std::string> CommandLine::value(std::string_view name) const
{
    const QStringList values = m_parser.values(latin1(name));
    // An option not given yields nothing, which differs from one given with an empty value.
    if (values.isEmpty())
        return std::nullopt;
    return bytes(values.back());
}

std::vector<std::string> CommandLine::values(std::string_view name) const
{
    std::vector<std::string> result;
    for (const QString &value : m_parser.values(latin1(name)))
        result.push_back(bytes(value));
    return result;
}

std::vector<std::string> CommandLine::positional() const
{
    std::vector<std::string> result;
    for (const QString &arg : m_parser.positionalArguments())
        result.push_back(bytes(arg));
    return result;
}

} // namespace korimo

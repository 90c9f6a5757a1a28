/*
 * Turns a project file of one format into another from the command line. The command line is
 * checked completely first, and a mistake there ends with 2 before any file is read. The project
 * is then read into one document, either opened with its library or imported into a new project,
 * its times are worked out again where needed, and it is saved or exported. Problems and warnings
 * go to stderr; a problem ends with 1, while a warning does not change the result.
 */
#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/project_password.h"

#include "core/analysis/network_analysis.h"
#include "core/interop/interop_files.h"
#include "core/interop/mspdi_values.h"
#include "core/model/korimo_doc.h"
#include "core/storage/library_location.h"
#include "core/storage/project_io.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

namespace {

// An empty reason, as for a wrong number of files, prints the usage text alone. The 2 returned
// tells a wrong command line from the 1 of failed().
int usage(const std::string &why)
{
    if (!why.empty())
        std::cerr << "korimo-cli convert: " << why << '\n';
    PrintUsage(std::cerr, "convert");
    return 2;
}

int failed(const Problem &problem)
{
    std::cerr << "korimo-cli convert: " << problem.message() << '\n';
    return 1;
}

void warn(const std::string &warning)
{
    std::cerr << "警告: " << warning << '\n';
}

// An explicit option wins over the extension, so --from can name the format of a file whose suffix
// says nothing. why is set only when nothing is returned, which lets the caller share one string
// between both calls.
std::optional<InteropFiles::Format> formatOf(const CommandLine &line, const char *option,
                                             const std::string &path, std::string &why)
{
    if (const auto named = line.value(option)) {
        const auto format = InteropFiles::formatNamed(*named);
        if (!format)
            why = "unknown format '" + *named + "' for --" + option;
        return format;
    }
    const auto format = InteropFiles::formatOfPath(path);
    if (!format)
        why = "cannot tell the format of '" + path + "' from its extension; give --" + option;
    return format;
}

// The analysis after reading, so the times written are those of the project as it is;
// a loop leaves the stored times and is a warning.
void analyse(CKorimoDoc &doc)
{
    const AnalysisOutcome outcome = AnalyseNetwork(doc);
    if (outcome.m_status == AnalysisOutcome::Status::Loop)
        warn(AnalysisText::loopMessage(outcome.m_strLoopWork));
    else if (outcome.m_status == AnalysisOutcome::Status::NoWorkingDay)
        warn(AnalysisText::kNoWorkingDayMessage);
}

} // namespace

// Reads a project in one format and writes it in another; the library is read as for
// opening a project and written when the output is a ".dat", so resources an import
// adds are kept.
int RunConvert(CliArgs args)
{
    const CommandLine line(args,
                           {{"from"}, {"to"}, {"library"}, {"encoding"}, {"start"}, {"password"}});
    if (!line.accepted())
        return usage(line.refusal());
    const std::vector<std::string> files = line.positional();
    if (files.size() != 2)
        return usage("");

    std::string why;
    const auto from = formatOf(line, "from", files[0], why);
    if (!from)
        return usage(why);
    const auto to = formatOf(line, "to", files[1], why);
    if (!to)
        return usage(why);
    TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8;
    if (const auto name = line.value("encoding")) {
        if (*name == "gbk")
            encoding = TextEncoding::Encoding::Gbk;
        else if (*name != "utf-8")
            return usage("unknown encoding '" + *name + "' (utf-8 or gbk)");
    }
    std::optional<double> start;
    if (const auto text = line.value("start")) {
        // Ten characters is the length of YYYY-MM-DD, so a longer text such as 2024-03-01T08:00:00
        // is refused before dateDay sees it.
        const auto day = text->size() == 10 ? MspdiValues::dateDay(*text) : std::nullopt;
        if (!day)
            return usage("--start needs a date YYYY-MM-DD, not '" + *text + "'");
        start = static_cast<double>(*day);
    }
    const std::filesystem::path library = line.value("library")
                                              ? std::filesystem::path(*line.value("library"))
                                              : LibraryLocation::libraryPath();

    CKorimoDoc doc;
    if (*from == InteropFiles::Format::Dat) {
        if (const Outcome opened = ProjectIo::open(doc, files[0], library); !opened)
            return failed(opened.problem());
        if (!PasswordAccepted(doc, line.value("password"), files[0], "convert"))
            return 1;
        if (ProjectIo::needsPassword(doc) && *to != InteropFiles::Format::Dat)
            warn("网络图设有密码，导出的文件不带密码");
        if (start)
            doc.m_dtStart = *start;
        // A ".dat" written as ".dat" without --start skips the analysis and keeps its stored
        // times; a new start makes them stale, so they are worked out again.
        if (*to != InteropFiles::Format::Dat || start)
            analyse(doc);
    } else {
        if (const Outcome made = ProjectIo::newProject(doc, library); !made)
            return failed(made.problem());
        CsvImportOptions options;
        // The CSV import takes its start from here; for other formats the block after the import
        // sets the date and analyses again.
        options.m_dtStart = start;
        const Expected<ImportWarnings> warnings =
            InteropFiles::importFile(*from, files[0], doc, options);
        if (!warnings)
            return failed(warnings.problem());
        for (const std::string &warning : *warnings)
            warn(warning);
        if (start && *from != InteropFiles::Format::Csv) {
            doc.m_dtStart = *start;
            analyse(doc);
        }
    }

    // The chosen encoding reaches only an export; a save ignores --encoding.
    const Outcome written = *to == InteropFiles::Format::Dat
                                ? ProjectIo::save(doc, files[1], library)
                                : InteropFiles::exportFile(*to, doc, files[1], encoding);
    if (!written)
        return failed(written.problem());
    return 0;
}

} // namespace korimo

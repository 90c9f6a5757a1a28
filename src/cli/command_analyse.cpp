#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/document_until_exit.h"
#include "cli/json_writer.h"
#include "cli/project_password.h"
#include "cli/text_table.h"
#include "cli/work_table.h"

#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"
#include "core/model/text_codec.h"
#include "core/storage/library_location.h"
#include "core/storage/project_io.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

namespace {

void printJson(const CKorimoDoc &doc, std::ostream &out)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("total_duration").number(std::int64_t{doc.m_nTotalDuration});
    json.key("works").beginArray();
    for (const CGongZuo &work : doc.m_works) {
        json.beginObject();
        json.key("name").text(work.m_strName);
        json.key("duration").number(std::int64_t{work.m_nDuration});
        json.key("predecessors").text(work.m_strPredecessors);
        json.key("final_pred").text(work.m_strFinalPred);
        json.key("early_start").number(std::int64_t{work.m_nEarlyStart});
        json.key("early_finish").number(std::int64_t{work.m_nEarlyFinish});
        json.key("late_start").number(std::int64_t{work.m_nLateStart});
        json.key("late_finish").number(std::int64_t{work.m_nLateFinish});
        json.key("critical").number(std::int64_t{work.m_bCritical != 0 ? 1 : 0});
        json.key("end_node").number(std::int64_t{work.m_nEndNode});
        json.key("row").number(std::int64_t{work.m_nRow});
        json.key("total_float").number(std::int64_t{work.m_nTotalFloat});
        json.key("free_float").number(std::int64_t{work.m_nFreeFloat});
        json.endObject();
    }
    json.endArray();
    json.endObject();
    out << '\n';
}

// RFC 4180: a cell with a comma, quote or line break is quoted, quotes doubled.
void appendCsvCell(std::string &line, std::string_view cell)
{
    const bool plain = std::none_of(cell.begin(), cell.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
        line += cell;
        return;
    }
    line += '"';
    for (char c : cell) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

void appendNumber(std::string &out, std::int64_t value)
{
    char digits[24];
    const char *const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// The cells go straight into one buffer, handed on a megabyte at a time: a table of a
// million works makes no string per cell.
void printCsv(const CKorimoDoc &doc, std::ostream &out)
{
    constexpr std::size_t kHandOnAt = std::size_t{1} << 20;
    std::string buffer;
    buffer.reserve(kHandOnAt + (std::size_t{1} << 12));
    for (std::size_t i = 0; i < kWorkColumnTitles.size(); ++i) {
        if (i > 0)
            buffer += ',';
        buffer += kWorkColumnTitles[i];
    }
    buffer += '\n';
    for (const CGongZuo &work : doc.m_works) {
        bool first = true;
        auto separate = [&buffer, &first] {
            if (!first)
                buffer += ',';
            first = false;
        };
        VisitWorkRowCells(
            work, doc.m_bFloatsKnown,
            [&](std::string_view text) {
                separate();
                // As DisplayCell shows it: only a text with the escapes' lead byte changes.
                if (text.find('\xED') == std::string_view::npos)
                    appendCsvCell(buffer, text);
                else
                    appendCsvCell(buffer, TextCodec::displayText(text));
            },
            [&](std::int32_t number) {
                separate();
                appendNumber(buffer, number);
            });
        buffer += '\n';
        if (buffer.size() >= kHandOnAt) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    buffer += "总工期,";
    appendNumber(buffer, doc.m_nTotalDuration);
    buffer += '\n';
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

void printTable(const CKorimoDoc &doc, std::ostream &out)
{
    WorkTable(doc).print(out);
    out << "总工期: " << doc.m_nTotalDuration << '\n';
}

} // namespace

// Runs "分析工作" on a project and prints the work list's columns and the total
// duration; with -o the analysed project is saved (with the resource library). A
// refused analysis prints its message and exits with 2.
int RunAnalyse(CliArgs args)
{
    const CommandLine line(args, {{"format"}, {"o"}, {"password"}}, 1);
    if (!line.accepted()) {
        std::cerr << "korimo-cli analyse: " << line.refusal() << '\n';
        return 2;
    }
    const std::vector<std::string> files = line.positional();
    const std::string format = line.value("format").value_or("table");
    if (files.empty() || (format != "table" && format != "csv" && format != "json")) {
        PrintUsage(std::cerr, "analyse");
        return 2;
    }
    const std::string &file = files.front();
    const std::optional<std::string> output = line.value("o");

    CKorimoDoc &doc = DocumentUntilExit();
    const std::filesystem::path library = LibraryLocation::libraryPath();
    // Saving rewrites the library, so it is read only when there is a save to make.
    const Outcome read =
        output ? ProjectIo::open(doc, file, library) : ProjectIo::readProject(doc, file);
    if (!read) {
        std::cerr << "korimo-cli analyse: " << read.problem().message() << '\n';
        return 1;
    }
    if (!PasswordAccepted(doc, line.value("password"), file, "analyse"))
        return 1;

    const AnalysisOutcome outcome = AnalyseNetwork(doc);
    if (outcome.m_status == AnalysisOutcome::Status::Loop) {
        std::cerr << TextTable::escapeControls(
                         TextCodec::displayText(AnalysisText::loopMessage(outcome.m_strLoopWork)))
                  << '\n';
        return 2;
    }
    if (outcome.m_status == AnalysisOutcome::Status::NoWorkingDay) {
        std::cerr << AnalysisText::kNoWorkingDayMessage << '\n';
        return 2;
    }
    if (outcome.m_status == AnalysisOutcome::Status::OutOfDates) {
        std::cerr << TextTable::escapeControls(TextCodec::displayText(
                         AnalysisText::dateRangeMessage(outcome.m_strLoopWork)))
                  << '\n';
        return 2;
    }

    if (output) {
        if (const Outcome saved = ProjectIo::save(doc, *output, library); !saved) {
            std::cerr << "korimo-cli analyse: " << saved.problem().message() << '\n';
            return 1;
        }
    }
    if (format == "json")
        printJson(doc, std::cout);
    else if (format == "csv")
        printCsv(doc, std::cout);
    else
        printTable(doc, std::cout);
    return std::cout.flush() ? 0 : 1;
}

} // namespace korimo

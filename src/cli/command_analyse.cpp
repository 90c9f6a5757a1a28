#include "cli/cli_commands.h"
#include "cli/command_line.h"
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
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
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

void printCsv(const CKorimoDoc &doc, std::ostream &out)
{
    std::string line;
    for (std::size_t i = 0; i < kWorkColumnTitles.size(); ++i) {
        if (i > 0)
            line += ',';
        line += kWorkColumnTitles[i];
    }
    out << line << '\n';
    for (const CGongZuo &work : doc.m_works) {
        line.clear();
        const auto cells = WorkRowTexts(work, doc.m_bFloatsKnown);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                line += ',';
            appendCsvCell(line, displayCell(cells[i]));
        }
        out << line << '\n';
    }
    out << "总工期," << doc.m_nTotalDuration << '\n';
}

void printTable(const CKorimoDoc &doc, std::ostream &out)
{
    workTable(doc).print(out);
    out << "总工期: " << doc.m_nTotalDuration << '\n';
}

constexpr const char *kUsage =
    "Usage: korimo-cli analyse FILE [--format table|csv|json] [-o OUT.dat] [--password PW]\n";

} // namespace

// Runs "分析工作" on a project and prints the work list's columns and the total
// duration; with -o the analysed project is saved (with the resource library). A
// refused analysis prints its message and exits with 2.
int runAnalyse(CliArgs args)
{
    const CommandLine line(args, {{"format"}, {"o"}, {"password"}}, 1);
    if (!line.accepted()) {
        std::cerr << "korimo-cli analyse: " << line.refusal() << '\n';
        return 2;
    }
    const std::vector<std::string> files = line.positional();
    const std::string format = line.value("format").value_or("table");
    if (files.empty() || (format != "table" && format != "csv" && format != "json")) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string &file = files.front();
    const std::optional<std::string> output = line.value("o");

    CKorimoDoc doc;
    const std::filesystem::path library = LibraryLocation::libraryPath();
    // Saving rewrites the library, so it is read only when there is a save to make.
    const Outcome read =
        output ? ProjectIo::open(doc, file, library) : ProjectIo::readProject(doc, file);
    if (!read) {
        std::cerr << "korimo-cli analyse: " << read.problem().message() << '\n';
        return 1;
    }
    if (!passwordAccepted(doc, line.value("password"), file, "analyse"))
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

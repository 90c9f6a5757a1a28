/*
 * Takes progress for one check date from the command line, compares it with the project's plan and
 * prints the result as a table, CSV or JSON. Arguments are parsed before the project is read; then
 * the network is analysed, the settings are put into the date's check, the checks are saved if
 * asked, and the points and the forecast are computed. The three printers share one Report, and
 * the table and CSV also share rows() and kTitles. Results go to stdout, and notices and errors to
 * stderr.
 */
#include "cli/argument_number.h"
#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/json_writer.h"
#include "cli/project_password.h"
#include "cli/text_table.h"

#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"
#include "core/model/text_codec.h"
#include "core/progress/progress_editing.h"
#include "core/progress/progress_file.h"
#include "core/progress/progress_forecast.h"
#include "core/progress/progress_points.h"
#include "core/progress/project_bundle.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

namespace {

// One --set argument once parsed. value is a percentage from 0 to 100 or a count of remaining
// working days, depending on kind.
struct Setting
{
    std::string name;
    ProgressEntry::Kind kind = ProgressEntry::Kind::Percent;
    std::int32_t value = 0;
};

// "C=50%" or "D=2d"; the name is everything before the last '='.
std::optional<Setting> parseSetting(const std::string &text)
{
    const std::size_t equals = text.rfind('=');
    // Refuses an empty name and a text with nothing after the '='. The last test also keeps the
    // subtraction for number from wrapping: for "C=" the size is 2 and equals is 1, and 2 - 1 - 2
    // would be a huge count.
    if (equals == std::string::npos || equals == 0 || equals + 2 > text.size())
        return std::nullopt;
    Setting setting;
    setting.name = text.substr(0, equals);
    const char unit = text.back();
    // What lies between the '=' and the unit: "A=B=50%" gives the name "A=B", the number "50" and
    // the unit '%'.
    const std::string number = text.substr(equals + 1, text.size() - equals - 2);
    const std::optional<std::int32_t> value = ParseArgumentNumber<std::int32_t>(number);
    if (!value || *value < 0)
        return std::nullopt;
    // The unit picks the kind and its upper limit together, so "C=101%" is refused here, and so is
    // another unit such as "C=5h".
    if (unit == '%' && *value <= 100)
        setting.kind = ProgressEntry::Kind::Percent;
    else if (unit == 'd' && *value <= ProgressFile::kMaxRemaining)
        setting.kind = ProgressEntry::Kind::Remaining;
    else
        return std::nullopt;
    setting.value = *value;
    return setting;
}

const char *effectKey(ProgressEffect effect)
{
    switch (effect) {
    case ProgressEffect::Total:
        return "total";
    case ProgressEffect::Successors:
        return "successors";
    case ProgressEffect::None:
        break;
    }
    return "none";
}

void jsonDays(JsonWriter &json, double days)
{
    if (days == std::floor(days) && std::fabs(days) < 1e15)
        json.number(static_cast<std::int64_t>(days));
    else
        json.number(std::round(days * 1000.0) / 1000.0);
}

// Holds references only, so the document, check and results must outlive it; RunProgress keeps
// them all as locals while it prints.
struct Report
{
    const CKorimoDoc &doc;
    const CProgressCheck &check;
    const CheckEvaluation &evaluation;
    const ProgressForecast &forecast;
};

void printJson(const Report &report, std::ostream &out)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("check").text(ProgressFile::dateText(report.check.m_nDate));
    json.key("planned_total").number(std::int64_t{report.forecast.m_nPlannedTotal});
    json.key("forecast_total").number(std::int64_t{report.forecast.m_nForecastTotal});
    json.key("works").beginArray();
    for (const WorkProgress &work : report.evaluation.m_works) {
        if (!work.m_bHasPoint)
            continue;
        json.beginObject();
        json.key("name").text(report.doc.m_works[work.m_nWork].m_strName);
        json.key("point");
        jsonDays(json, work.m_fPoint);
        json.key("delay");
        jsonDays(json, work.m_fDelay);
        json.key("total_float").number(std::int64_t{work.m_nTotalFloat});
        json.key("free_float").number(std::int64_t{work.m_nFreeFloat});
        json.key("effect").text(effectKey(work.m_effect));
        json.endObject();
    }
    json.endArray();
    json.endObject();
    out << '\n';
}

// The cells of each line stand in the order of kTitles, so a column added or moved has to change
// in both.
std::vector<std::vector<std::string>> rows(const Report &report)
{
    std::vector<std::vector<std::string>> result;
    for (const WorkProgress &work : report.evaluation.m_works) {
        if (!work.m_bHasPoint)
            continue;
        result.push_back({TextCodec::displayText(report.doc.m_works[work.m_nWork].m_strName),
                          ProgressPoints::dayText(work.m_fPoint),
                          ProgressPoints::dayText(work.m_fDelay),
                          std::to_string(work.m_nTotalFloat), std::to_string(work.m_nFreeFloat),
                          ProgressPoints::effectText(work)});
    }
    return result;
}

// printTable aligns the first and last of these to the left and all between to the right, so a new
// numeric column belongs in the middle.
const std::vector<std::string> kTitles = {"工作名称", "前锋点",   "拖延(天)",
                                          "总时差",   "自由时差", "影响"};

std::string csvCell(const std::string &cell)
{
    // A cell is quoted only when it holds a comma, a quote or a line break; quotes inside are
    // doubled, so a"b becomes "a""b".
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void printCsv(const Report &report, std::ostream &out)
{
    const auto line = [&](const std::vector<std::string> &cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            out << (i > 0 ? "," : "") << csvCell(cells[i]);
        out << '\n';
    };
    line(kTitles);
    for (const auto &row : rows(report))
        line(row);
    // The totals follow as lines of two cells, not six, so a reader of the CSV must expect shorter
    // lines at the end.
    out << "计划总工期," << report.forecast.m_nPlannedTotal << '\n';
    out << "预测总工期," << report.forecast.m_nForecastTotal << '\n';
}

void printTable(const Report &report, std::ostream &out)
{
    TextTable table;
    table.addColumn(kTitles[0], TextTable::Align::Left);
    for (std::size_t i = 1; i + 1 < kTitles.size(); ++i)
        table.addColumn(kTitles[i], TextTable::Align::Right);
    table.addColumn(kTitles.back(), TextTable::Align::Left);
    for (auto &row : rows(report))
        table.addRow(std::move(row));
    out << "检查日期: " << ProgressFile::dateText(report.check.m_nDate) << '\n';
    table.print(out);
    out << "计划总工期: " << report.forecast.m_nPlannedTotal << '\n';
    out << "预测总工期: " << report.forecast.m_nForecastTotal << '\n';
}

} // namespace

// Enters progress for one check date, prints each work's point, delay, floats and
// effect and the forecast total duration; --save writes the checks to the sidecar
// (the project file is left alone: the analysis made here is not saved).
int RunProgress(CliArgs args)
{
    const CommandLine line(args, {{"check"}, {"set"}, {"save", false}, {"format"}, {"password"}},
                           1);
    if (!line.accepted()) {
        std::cerr << "korimo-cli progress: " << line.refusal() << '\n';
        PrintUsage(std::cerr, "progress");
        return 2;
    }
    const std::vector<std::string> files = line.positional();
    const std::string format = line.value("format").value_or("table");
    const std::optional<std::string> dateText = line.value("check");
    if (files.empty() || !dateText || (format != "table" && format != "csv" && format != "json")) {
        PrintUsage(std::cerr, "progress");
        return 2;
    }
    const std::optional<std::int64_t> date = ProgressFile::parseDate(*dateText);
    if (!date) {
        std::cerr << "korimo-cli progress: check date '" << *dateText << "' is not YYYY-MM-DD\n";
        return 2;
    }
    std::vector<Setting> settings;
    // Every --set is parsed before the project is opened, so a malformed one ends the command with
    // nothing read or changed.
    for (const std::string &text : line.values("set")) {
        const std::optional<Setting> setting = parseSetting(text);
        if (!setting) {
            std::cerr << "korimo-cli progress: '" << text
                      << "' is neither NAME=P% (0 to 100) nor NAME=Rd (working days)\n";
            return 2;
        }
        settings.push_back(*setting);
    }

    const std::string &file = files.front();
    CKorimoDoc doc;
    std::string notice;
    if (const Outcome read = ProjectBundle::readProject(doc, file, notice); !read) {
        std::cerr << "korimo-cli progress: " << read.problem().message() << '\n';
        return 1;
    }
    if (!PasswordAccepted(doc, line.value("password"), file, "progress"))
        return 1;
    if (!notice.empty())
        std::cerr << notice << '\n';
    const AnalysisOutcome outcome = AnalyseNetwork(doc);
    if (outcome.m_status == AnalysisOutcome::Status::Loop) {
        std::cerr << TextCodec::displayText(AnalysisText::loopMessage(outcome.m_strLoopWork))
                  << '\n';
        return 2;
    }
    if (outcome.m_status == AnalysisOutcome::Status::NoWorkingDay) {
        std::cerr << AnalysisText::kNoWorkingDayMessage << '\n';
        return 2;
    }

    // This is a reference into the document's own list, so the entries set through it are among
    // the checks that --save writes.
    CProgressCheck &check = ProgressEditing::checkOn(doc.m_progressChecks, *date);
    for (const Setting &setting : settings) {
        const std::size_t pos = doc.m_works.indexOfName(setting.name);
        // A position at or past the end means no such work. Leaving here comes before the save, so
        // one wrong name keeps the sidecar as it was, even if earlier settings were already
        // entered.
        if (pos >= doc.m_works.size()) {
            std::cerr << "korimo-cli progress: no work named '" << setting.name << "'\n";
            return 2;
        }
        ProgressEditing::setEntry(check, doc.m_works, static_cast<std::uint32_t>(pos), setting.kind,
                                  setting.value);
    }
    const CProgressCheck entered = check;
    // Saving comes before the evaluation, so checks already written stay on disk when the
    // evaluation below gives nothing and the command ends with 2.
    if (line.isSet("save")) {
        CPosixFileOutput output;
        if (const Outcome saved =
                ProgressFile::save(ProgressFile::sidecarPath(file), doc.m_progressChecks, output);
            !saved) {
            std::cerr << "korimo-cli progress: " << saved.problem().message() << '\n';
            return 1;
        }
    }

    const std::optional<CheckEvaluation> evaluation = ProgressPoints::evaluate(doc, entered);
    const std::optional<ProgressForecast> forecast = ProgressForecasting::forecast(doc, entered);
    if (!evaluation || !forecast) {
        std::cerr << AnalysisText::kNoWorkingDayMessage << '\n';
        return 2;
    }
    const Report report{doc, entered, *evaluation, *forecast};
    if (format == "json")
        printJson(report, std::cout);
    else if (format == "csv")
        printCsv(report, std::cout);
    else
        printTable(report, std::cout);
    // Buffered output may fail only when flushed, on a full disk for example; that turns into a 1.
    return std::cout.flush() ? 0 : 1;
}

} // namespace korimo

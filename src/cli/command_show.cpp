/*
 * Prints one project, as JSON or as a readable table. RunShow checks the command line, loads the
 * file into a document that lives until the process ends, settles the password and only then hands
 * the document to printJson or printTable, so a refused request leaves stdout empty. Both printers
 * only read the document and share isoDate for calendar dates; they differ in how they show a date
 * that cannot be converted, null in JSON and a question mark in the table.
 */
#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/document_until_exit.h"
#include "cli/json_writer.h"
#include "cli/project_password.h"
#include "cli/text_table.h"
#include "cli/work_table.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/model/text_codec.h"
#include "core/storage/project_io.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

namespace {

std::optional<std::string> isoDate(double stored)
{
    const std::optional<std::int64_t> day = OleDate::wholeDay(stored);
    if (!day)
        return std::nullopt;
    const OleDate::Ymd ymd = OleDate::ymdFromDay(*day);
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", ymd.year, ymd.month, ymd.day);
    return std::string(text.data());
}

// Writes exactly one JSON value in either case, so it can follow a key or serve as an array
// element without upsetting the commas.
void dateOrNull(JsonWriter &json, double stored)
{
    if (const auto iso = isoDate(stored))
        json.text(*iso);
    else
        json.null();
}

void printJson(const CKorimoDoc &doc, std::ostream &out)
{
    JsonWriter json(out);
    json.beginObject();
    json.key("producer").text(doc.m_strProducer);
    json.key("project").text(doc.m_strProject);
    json.key("start");
    dateOrNull(json, doc.m_dtStart);
    // The stored number goes out beside the converted date, so a start that came out as null above
    // can still be examined.
    json.key("start_raw").number(doc.m_dtStart);
    // Tells only whether a password is needed; the password itself is not written.
    json.key("has_password").boolean(ProjectIo::needsPassword(doc));
    json.key("drafter").text(doc.m_strDrafter);
    json.key("reserved").number(std::int64_t{doc.m_nReserved});
    json.key("total_duration").number(std::int64_t{doc.m_nTotalDuration});
    json.key("date_interval").number(std::int64_t{doc.m_nDateInterval});
    json.key("week_rest").beginArray();
    // Stored flags go out as numbers, not booleans, so values other than 0 and 1 stay visible. The
    // int64_t conversion is needed: a plain int32_t would be ambiguous between the integer, double
    // and float overloads of number.
    for (const std::int32_t flag : doc.m_bWeekRest)
        json.number(std::int64_t{flag});
    json.endArray();
    json.key("rest_dates").beginArray();
    // A rest date that cannot be converted becomes null instead of being dropped, so positions in
    // the array match those in m_restDays.
    for (const double day : doc.m_restDays)
        dateOrNull(json, day);
    json.endArray();
    json.key("design_unit").text(doc.m_strDesignUnit);
    json.key("supervisor").text(doc.m_strSupervisor);
    json.key("manager").text(doc.m_strManager);
    json.key("spare").text(doc.m_strSpare);
    json.key("checker").text(doc.m_strChecker);
    json.key("reviewer").text(doc.m_strReviewer);
    json.key("works").beginArray();
    for (const CGongZuo &work : doc.m_works) {
        json.beginObject();
        json.key("name").text(work.m_strName);
        json.key("duration").number(std::int64_t{work.m_nDuration});
        json.key("predecessors").text(work.m_strPredecessors);
        json.key("delay").number(std::int64_t{work.m_nDelay});
        json.key("final_pred").text(work.m_strFinalPred);
        json.key("early_start").number(std::int64_t{work.m_nEarlyStart});
        json.key("early_finish").number(std::int64_t{work.m_nEarlyFinish});
        json.key("late_start").number(std::int64_t{work.m_nLateStart});
        json.key("late_finish").number(std::int64_t{work.m_nLateFinish});
        json.key("start_node").number(std::int64_t{work.m_nStartNode});
        json.key("end_node").number(std::int64_t{work.m_nEndNode});
        json.key("start_row").number(std::int64_t{work.m_nStartRow});
        json.key("row").number(std::int64_t{work.m_nRow});
        json.key("row_span").number(std::int64_t{work.m_nRowSpan});
        // Unlike the week_rest flags, this one is normalised: a stored 5 or -1 comes out as 1.
        json.key("critical").number(std::int64_t{work.m_bCritical != 0 ? 1 : 0});
        json.key("reserved").beginArray();
        for (const std::int32_t value : {work.m_nReserved1, work.m_nReserved2, work.m_nReserved3})
            json.number(std::int64_t{value});
        json.endArray();
        json.key("resources").beginArray();
        for (const ResourceUse &resource : work.m_resources) {
            json.beginObject();
            json.key("code").text(resource.m_strCode);
            json.key("name").text(resource.m_strName);
            json.key("unit").text(resource.m_strUnit);
            json.key("price").number(resource.m_fPrice);
            json.key("category").text(resource.m_strCategory);
            json.key("amount").number(resource.m_fAmount);
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    // The writer adds no line end of its own, so the single-line JSON text is finished here.
    out << '\n';
}

void printTable(const CKorimoDoc &doc, std::ostream &out)
{
    static constexpr std::array kWeekdays{"一", "二", "三", "四", "五", "六", "日"};
    // Project texts come from the file, so each value passes through displayText and then
    // escapeControls before it is printed. JsonWriter::text does the first step itself, which is
    // why printJson passes raw fields.
    const auto line = [&out](std::string_view label, const std::string &value) {
        out << label << ": " << TextTable::escapeControls(TextCodec::displayText(value)) << '\n';
    };
    line("工程名称", doc.m_strProject);
    line("开始时间", isoDate(doc.m_dtStart).value_or("?"));
    line("制图人", doc.m_strDrafter);
    line("设计单位", doc.m_strDesignUnit);
    line("监理单位", doc.m_strSupervisor);
    line("负责人", doc.m_strManager);
    line("校核人", doc.m_strChecker);
    line("审核人", doc.m_strReviewer);
    line("密码", ProjectIo::needsPassword(doc) ? "有" : "无");
    line("总工期", std::to_string(doc.m_nTotalDuration));
    line("日期间隔(天)", std::to_string(doc.m_nDateInterval));
    std::string weekRest;
    // Index 0 of m_bWeekRest is Monday, as the order of kWeekdays shows. With only entries 5 and 6
    // set the line reads 星期六 星期日; with none set the value stays empty.
    for (std::size_t i = 0; i < kWeekdays.size(); ++i) {
        if (doc.m_bWeekRest[i] != 0)
            weekRest += std::string(weekRest.empty() ? "" : " ") + "星期" + kWeekdays[i];
    }
    line("每周休息日", weekRest);
    std::string restDates;
    for (const double day : doc.m_restDays)
        restDates += (restDates.empty() ? "" : " ") + isoDate(day).value_or("?");
    line("休息日期", restDates);
    out << '\n';

    WorkTable(doc).print(out);
}

} // namespace

// Exit codes: 2 for a wrong command line, 1 when the file cannot be read or the password is not
// accepted, 0 after printing.
int RunShow(CliArgs args)
{
    const CommandLine line(args, {{"format"}, {"password"}}, 1);
    if (!line.accepted()) {
        std::cerr << "korimo-cli show: " << line.refusal() << '\n';
        return 2;
    }
    const std::vector<std::string> files = line.positional();
    const std::string format = line.value("format").value_or("table");
    // The format is checked before the file is opened, so --format csv prints the usage and
    // returns 2 even when the file does not exist.
    if (files.empty() || (format != "table" && format != "json")) {
        PrintUsage(std::cerr, "show");
        return 2;
    }
    const std::string &file = files.front();
    CKorimoDoc &doc = DocumentUntilExit();
    if (const Outcome read = ProjectIo::readProject(doc, file); !read) {
        std::cerr << "korimo-cli show: " << read.problem().message() << '\n';
        return 1;
    }
    // This has to follow the read, because whether a password is needed is decided from the loaded
    // document, and precede the printing, because nothing of a protected project may be shown
    // without it.
    if (!PasswordAccepted(doc, line.value("password"), file, "show"))
        return 1;
    if (format == "json")
        printJson(doc, std::cout);
    else
        printTable(doc, std::cout);
    return 0;
}

} // namespace korimo

/*
 * Turns the document into one CSV text: a header, a row per work, then the calendar rows. The set
 * of columns is settled first, from whether there is an analysis and which resource codes the
 * works use. Header and work rows then follow the same conditions in the same order, since only
 * its position ties a cell to its column. Encoding comes last, on the whole text, so a failed
 * conversion yields a problem and no partial table.
 */
#include "core/interop/csv_export.h"

#include "core/interop/csv_calendar.h"
#include "core/interop/csv_columns.h"
#include "core/interop/csv_table.h"
#include "core/interop/schedule_dates.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/model/text_codec.h"
#include "core/model/working_calendar.h"

#include <charconv>
#include <cstdio>
#include <unordered_set>

namespace korimo {

namespace CsvExport {

namespace {

std::string dateText(std::int64_t day)
{
    const OleDate::Ymd ymd = OleDate::ymdFromDay(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ymd.year, ymd.month, ymd.day);
    return text;
}

// The shortest text that reads back to the same float.
std::string amountText(float amount)
{
    // to_chars writes no terminator, hence the end pointer, and ignores the locale, so the decimal
    // sign is a point everywhere. 0.1f gives "0.1"; the shortest form of any float fits the
    // buffer.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, amount);
    return std::string(text, result.ptr);
}

// Codes the works use: in library order, then those the library lacks.
std::vector<std::string> usedCodes(const CKorimoDoc &doc)
{
    // The set answers whether a code is used, and the vector keeps the order of first use, which
    // the set would lose. With A, B, C in the library and works using X, C, A, the result is A, C,
    // X.
    std::unordered_set<std::string> used;
    std::vector<std::string> inUseOrder;
    for (const CGongZuo &work : doc.m_works)
        for (const ResourceUse &use : work.m_resources)
            if (used.insert(use.m_strCode).second)
                inUseOrder.push_back(use.m_strCode);
    std::vector<std::string> codes;
    std::unordered_set<std::string> listed;
    // listed also drops a code the library holds twice, which would otherwise get two columns.
    for (const ResourceUse &entry : doc.m_resourceLib)
        if (used.count(entry.m_strCode) != 0 && listed.insert(entry.m_strCode).second)
            codes.push_back(entry.m_strCode);
    for (const std::string &code : inUseOrder)
        if (listed.insert(code).second)
            codes.push_back(code);
    return codes;
}

} // namespace

Expected<std::string> write(const CKorimoDoc &doc, TextEncoding::Encoding encoding)
{
    // Asked once and kept, so that the header and every row agree on the analysis columns.
    const bool analysed = HasAnalysis(doc);
    const std::vector<std::string> codes = usedCodes(doc);
    using namespace CsvColumns;

    CsvTable::Row header{std::string(kName), std::string(kDuration), std::string(kPredecessors),
                         std::string(kDelay)};
    if (analysed) {
        for (const std::string_view column :
             {kFinalPredecessor, kEarlyStart, kEarlyFinish, kLateStart, kLateFinish, kTotalFloat,
              kFreeFloat, kCritical, kStartDate, kFinishDate})
            header.emplace_back(column);
    }
    for (const std::string &code : codes)
        header.push_back(std::string(kResourcePrefix) + code);

    std::string text;
    CsvTable::appendRow(header, text);
    const CWorkingCalendar calendar(doc);
    for (const CGongZuo &work : doc.m_works) {
        CsvTable::Row row{work.m_strName, std::to_string(work.m_nDuration), work.m_strPredecessors,
                          std::to_string(work.m_nDelay)};
        if (analysed) {
            const WorkDates dates = DatesOfWork(work, calendar);
            // Ten cells in the order of the ten headers above; a change to one list needs the same
            // change to the other.
            row.insert(row.end(),
                       {work.m_strFinalPred, std::to_string(work.m_nEarlyStart),
                        std::to_string(work.m_nEarlyFinish), std::to_string(work.m_nLateStart),
                        std::to_string(work.m_nLateFinish), std::to_string(work.m_nTotalFloat),
                        std::to_string(work.m_nFreeFloat), work.m_bCritical != 0 ? "是" : "否",
                        dateText(dates.m_nStart), dateText(dates.m_nFinish)});
        }
        for (const std::string &code : codes) {
            // The cell stays empty, not "0", when the work does not use the code, and is still
            // added so that later columns keep their place.
            std::string cell;
            for (const ResourceUse &use : work.m_resources)
                if (use.m_strCode == code) {
                    cell = amountText(use.m_fAmount);
                    break;
                }
            row.push_back(std::move(cell));
        }
        CsvTable::appendRow(row, text);
    }
    std::vector<CsvTable::Row> calendarRows;
    CsvCalendar::appendRows(doc, calendarRows);
    for (const CsvTable::Row &row : calendarRows)
        CsvTable::appendRow(row, text);

    // GBK cannot hold every character, so the conversion may fail; the export is then refused as a
    // whole.
    if (encoding == TextEncoding::Encoding::Gbk) {
        auto gbk = TextEncoding::toGbk(text);
        if (!gbk)
            return Problem("有文字无法用 GBK 编码保存，请改用 UTF-8");
        return std::move(*gbk);
    }
    // The byte order mark lets spreadsheet programs recognise the text as UTF-8; the GBK text has
    // none.
    return "\xEF\xBB\xBF" + TextCodec::displayText(text);
}

} // namespace CsvExport

} // namespace korimo

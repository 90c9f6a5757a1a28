/*
 * Writes the project's calendar as table rows and reads such rows back one at a time. Reading
 * collects what the rows state in Values and leaves the document alone, so the caller decides what
 * to do with it. A malformed value refuses the row and names its place, while an unknown key only
 * adds a warning. Both directions share the key texts, but reading is more lenient about
 * separators, short weekday names and missing leading zeros.
 */
#include "core/interop/csv_calendar.h"

#include "core/interop/schedule_dates.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <algorithm>
#include <cstdio>

namespace korimo {

namespace CsvCalendar {

namespace {

constexpr std::string_view kStart = "开始日期";
constexpr std::string_view kWeekRest = "每周休息日";
constexpr std::string_view kRestDay = "休息日";
constexpr std::array<std::string_view, 7> kWeekdays = {"星期一", "星期二", "星期三", "星期四",
                                                       "星期五", "星期六", "星期日"};
constexpr std::array<std::string_view, 7> kShortWeekdays = {"周一", "周二", "周三", "周四",
                                                            "周五", "周六", "周日"};

std::string dateText(std::int64_t day)
{
    const OleDate::Ymd ymd = OleDate::ymdFromDay(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ymd.year, ymd.month, ymd.day);
    return text;
}

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs are taken off; a full-width space stays and makes the text unknown to
    // the readers below.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Reads 1 to maxDigits digits at pos.
bool number(std::string_view text, std::size_t &pos, std::size_t maxDigits, int &value)
{
    // pos stops at the first character not taken, so the caller must check what follows. The digit
    // limit of at most 4 also keeps value from overflowing.
    const std::size_t begin = pos;
    value = 0;
    while (pos < text.size() && pos - begin < maxDigits && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    return pos > begin;
}

std::optional<std::array<std::int32_t, 7>> weekRestOf(std::string_view text)
{
    // All zeros means no weekly rest day, and an empty text returns just that rather than a
    // failure.
    std::array<std::int32_t, 7> rest{};
    std::size_t pos = 0;
    // pos may equal the size after a trailing separator; the last piece is then empty and skipped.
    while (pos <= text.size()) {
        // The nearest separator ends the piece. One that is not found gives npos, which is never
        // below next. Its length is kept because the full-width ones take more than one byte.
        std::size_t next = text.size();
        std::size_t length = 0;
        for (const std::string_view separator : {std::string_view("、"), std::string_view(","),
                                                 std::string_view("，"), std::string_view(" ")}) {
            const std::size_t found = text.find(separator, pos);
            if (found < next)
                next = found, length = separator.size();
        }
        const std::string_view name = trimmed(text.substr(pos, next - pos));
        // Neighbouring separators leave empty pieces, as between the comma and the space in "周六,
        // 周日".
        if (!name.empty()) {
            bool known = false;
            for (std::size_t day = 0; day < 7; ++day) {
                // Index 0 is Monday, so "星期六、周日" sets entries 5 and 6; the two forms may be mixed.
                if (name == kWeekdays[day] || name == kShortWeekdays[day]) {
                    rest[day] = 1;
                    known = true;
                }
            }
            if (!known)
                return std::nullopt;
        }
        if (next == text.size())
            break;
        pos = next + length;
    }
    return rest;
}

} // namespace

std::optional<std::int64_t> dayOf(std::string_view text)
{
    text = trimmed(text);
    OleDate::Ymd ymd;
    std::size_t pos = 0;
    // The year needs exactly four digits. The length test comes before text[pos] is read, so
    // "2025" alone is refused without reading past the end.
    if (!number(text, pos, 4, ymd.year) || pos != 4 || pos >= text.size() ||
        (text[pos] != '-' && text[pos] != '/'))
        return std::nullopt;
    const char separator = text[pos++];
    // The second separator must match the first, so "2025-3/3" is refused, and nothing may follow
    // the day, not even a time.
    if (!number(text, pos, 2, ymd.month) || pos >= text.size() || text[pos++] != separator ||
        !number(text, pos, 2, ymd.day) || pos != text.size())
        return std::nullopt;
    if (ymd.year < 100 || ymd.month < 1 || ymd.month > 12 || ymd.day < 1 || ymd.day > 31)
        return std::nullopt;
    // The range check lets day 31 through in every month. Converting there and back catches dates
    // that do not exist, such as 2025-02-30.
    const std::int64_t day = OleDate::dayFromYmd(ymd);
    if (!(OleDate::ymdFromDay(day) == ymd))
        return std::nullopt;
    return day;
}

void appendRows(const CKorimoDoc &doc, std::vector<CsvTable::Row> &rows)
{
    rows.push_back({});
    rows.push_back({std::string(kTitle)});
    if (const auto start = OleDate::wholeDay(doc.m_dtStart))
        rows.push_back({std::string(kStart), dateText(*start)});
    std::string week;
    for (std::size_t day = 0; day < 7; ++day) {
        if (doc.m_bWeekRest[day] == 0)
            continue;
        if (!week.empty())
            week += "、";
        week += kWeekdays[day];
    }
    // Written even when no day rests: the empty value reads back as seven zeros, whereas a missing
    // row would leave m_bWeekRest unset.
    rows.push_back({std::string(kWeekRest), week});
    for (const std::int64_t day : RestDaysToWrite(doc))
        rows.push_back({std::string(kRestDay), dateText(day)});
}

Outcome readRow(const CsvTable::Row &row, std::size_t line, Values &values,
                ImportWarnings &warnings)
{
    // The row must have at least one cell. A missing second cell counts as empty, which is refused
    // for a date but accepted for the weekly rest days.
    const std::string_view key = trimmed(row[0]);
    const std::string_view value = row.size() > 1 ? trimmed(row[1]) : std::string_view();
    const auto refused = [&](std::string_view what) {
        return Problem("第 " + std::to_string(line) + " 行第 2 列（" + std::string(key) + "）" +
                       std::string(what) + ": \"" + std::string(value) + "\"");
    };
    if (key == kStart) {
        const auto day = dayOf(value);
        if (!day)
            return refused("不是有效的日期");
        // A repeated start date or weekly row replaces the earlier one, while rest dates add up.
        // Each value is stored only after it has parsed, so a refused row changes nothing.
        values.m_dtStart = static_cast<double>(*day);
    } else if (key == kWeekRest) {
        const auto rest = weekRestOf(value);
        if (!rest)
            return refused("不是星期几");
        values.m_bWeekRest = rest;
    } else if (key == kRestDay) {
        const auto day = dayOf(value);
        if (!day)
            return refused("不是有效的日期");
        values.m_restDays.push_back(static_cast<double>(*day));
        values.m_bRestDaysGiven = true;
    } else {
        warnings.push_back("第 " + std::to_string(line) + " 行的项目日历项 \"" + std::string(key) +
                           "\" 无法识别，已忽略");
    }
    return Outcome::done();
}

} // namespace CsvCalendar

} // namespace korimo

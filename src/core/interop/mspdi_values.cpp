/*
 * Converts both ways between the text forms of the XML file and plain numbers, with no state
 * shared between calls. The four readers trim blanks first, then either give a value or nullopt,
 * so a caller can tell a bad text from a zero. The three writers build their text straight from
 * the numbers given. dateDay and dateTime both go through OleDate, so they share one numbering of
 * days.
 */
#include "core/interop/mspdi_values.h"

#include "core/model/ole_date.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace korimo {

namespace MspdiValues {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads digits (with one optional decimal point) at pos; false when there are none.
bool readNumber(std::string_view text, std::size_t &pos, double &value)
{
    const std::size_t begin = pos;
    bool point = false;
    // The scan stops at a second decimal point. For "1.5.2" the number is 1.5 and the caller then
    // meets "." as the unit, which it refuses.
    while (pos < text.size() &&
           ((text[pos] >= '0' && text[pos] <= '9') || (text[pos] == '.' && !point))) {
        point = point || text[pos] == '.';
        ++pos;
    }
    // A "." without digits is no number, while "5." and ".5" both pass.
    if (pos == begin || (pos == begin + 1 && point))
        return false;
    // Signs and exponents stop the scan above, so from_chars sees digits and at most one point. A
    // run of digits too large for a double is refused here.
    const auto result = std::from_chars(text.data() + begin, text.data() + pos, value);
    return result.ec == std::errc() && result.ptr == text.data() + pos && std::isfinite(value);
}

bool readDigits(std::string_view text, std::size_t pos, std::size_t count, int &value)
{
    // Checked before any character is read, so the loop below stays inside text. When a later
    // character fails, value is left partly filled and must not be used.
    if (pos + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

std::optional<double> durationMinutes(std::string_view text, double minutesPerDay)
{
    text = trimmed(text);
    std::size_t pos = 0;
    bool negative = false;
    // The sign stands before the "P" and applies to the whole duration: "-PT1H30M" gives -90.
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    if (pos >= text.size() || text[pos] != 'P')
        return std::nullopt;
    ++pos;
    double minutes = 0.0;
    bool timePart = false;
    bool any = false;
    while (pos < text.size()) {
        // After the "T" an "M" means minutes; before it, it would mean months and is refused. A
        // second "T" falls through to readNumber, which finds no digits and fails.
        if (text[pos] == 'T' && !timePart) {
            timePart = true;
            ++pos;
            continue;
        }
        double value = 0.0;
        // Each number needs a unit letter behind it, so "PT8" is refused. With 480 minutes per
        // day, "P1DT2H30M" adds 480, 120 and 30 to give 630.
        if (!readNumber(text, pos, value) || pos >= text.size())
            return std::nullopt;
        const char unit = text[pos++];
        any = true;
        if (!timePart && unit == 'D')
            minutes += value * minutesPerDay;
        else if (timePart && unit == 'H')
            minutes += value * 60.0;
        else if (timePart && unit == 'M')
            minutes += value;
        else if (timePart && unit == 'S')
            minutes += value / 60.0;
        else
            return std::nullopt; // years, months, weeks: no fixed length in minutes
    }
    // "P" and "PT" reach this point without a single number and are refused instead of counting as
    // zero.
    if (!any || !std::isfinite(minutes))
        return std::nullopt;
    return negative ? -minutes : minutes;
}

std::optional<std::int64_t> dateDay(std::string_view text)
{
    text = trimmed(text);
    OleDate::Ymd ymd;
    // The length test comes first because text[4] and text[7] are read right after it.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !readDigits(text, 0, 4, ymd.year) ||
        !readDigits(text, 5, 2, ymd.month) || !readDigits(text, 8, 2, ymd.day))
        return std::nullopt;
    // What follows the "T" is not looked at, so "2024-03-01T08:00:00" and "2024-03-01T17:00:00"
    // give the same day.
    if (text.size() > 10 && text[10] != 'T')
        return std::nullopt;
    // The month must be known to lie in 1 to 12 before it indexes kDays below.
    if (ymd.year < 100 || ymd.month < 1 || ymd.month > 12 || ymd.day < 1)
        return std::nullopt;
    // February holds 29 here, so the leap test has just that one day left to refuse in ordinary
    // years: 29 February passes for 2000 but not for 1900.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (ymd.year % 4 == 0 && ymd.year % 100 != 0) || ymd.year % 400 == 0;
    if (ymd.day > kDays[ymd.month - 1] || (ymd.month == 2 && ymd.day == 29 && !leap))
        return std::nullopt;
    return OleDate::dayFromYmd(ymd);
}

std::optional<std::int64_t> integer(std::string_view text)
{
    text = trimmed(text);
    // from_chars accepts a leading "-" but no "+".
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, or "12.0" and "12 days" would both read as
    // 12.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> decimal(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the finite test turns away. An exponent is
    // accepted, so "1e3" gives 1000.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string durationHours(std::int64_t hours)
{
    return "PT" + std::to_string(hours) + "H0M0S";
}

std::string durationSeconds(std::int64_t seconds)
{
    // A negative count is written as zero. 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5
    // seconds: "PT1H2M5S".
    seconds = std::max<std::int64_t>(seconds, 0);
    return "PT" + std::to_string(seconds / 3600) + "H" + std::to_string(seconds / 60 % 60) + "M" +
           std::to_string(seconds % 60) + "S";
}

std::string dateTime(std::int64_t day, int hour, int minute)
{
    const OleDate::Ymd ymd = OleDate::ymdFromDay(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00", ymd.year, ymd.month, ymd.day,
                  hour, minute);
    return text;
}

} // namespace MspdiValues

} // namespace korimo

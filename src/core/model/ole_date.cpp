/*
 * Converts between stored day counts and calendar dates by shifting the count to the 1970 epoch
 * and leaving month lengths and leap years to std::chrono. The int-based Ymd is turned into
 * chrono's date type and back by two small helpers. A stored double goes through wholeDay first,
 * since the other functions take whole day numbers and do no range check.
 */
#include "core/model/ole_date.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace korimo {

namespace OleDate {

namespace {

// Day 0 (1899-12-30) counted from 1970-01-01, the epoch of std::chrono::sys_days.
constexpr std::int64_t kEpochOffset = -25569;

} // namespace

std::optional<std::int64_t> wholeDay(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Cutting first keeps times on the last day: 2958465.9 becomes 2958465 and passes, and -1.75
    // becomes -1. The range test precedes the cast because converting an unrepresentable double to
    // an integer is undefined.
    const double day = std::trunc(value);
    if (day < static_cast<double>(kMinDay) || day > static_cast<double>(kMaxDay))
        return std::nullopt;
    return static_cast<std::int64_t>(day);
}

std::chrono::year_month_day civilDate(const Ymd &ymd)
{
    return std::chrono::year{ymd.year} / std::chrono::month{static_cast<unsigned>(ymd.month)} /
           std::chrono::day{static_cast<unsigned>(ymd.day)};
}

Ymd ymdOf(const std::chrono::year_month_day &date)
{
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

std::int64_t dayFromYmd(const Ymd &ymd)
{
    // A day past the month's end counts on into the next month, as sys_days defines it.
    const std::chrono::sys_days days{civilDate(ymd)};
    // Subtracting the negative offset adds 25569, so 1970-01-01 gives 25569. The month must be 1
    // to 12 for the conversion to be defined.
    return days.time_since_epoch().count() - kEpochOffset;
}

Ymd ymdFromDay(std::int64_t day)
{
    const std::chrono::sys_days days{std::chrono::days{day + kEpochOffset}};
    return ymdOf(std::chrono::year_month_day{days});
}

int daysInMonth(int year, int month)
{
    const std::chrono::year_month_day_last last{
        std::chrono::year{year},
        std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int weekdayMonday0(std::int64_t day)
{
    const std::chrono::weekday weekday{
        std::chrono::sys_days{std::chrono::days{day + kEpochOffset}}};
    // ISO numbers run from 1 for Monday to 7 for Sunday; day 0, a Saturday, gives 6 - 1 = 5.
    return static_cast<int>(weekday.iso_encoding()) - 1;
}

double fromYmd(const Ymd &ymd)
{
    return static_cast<double>(dayFromYmd(ymd));
}

double now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    const double day = fromYmd({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return day + seconds / 86400.0;
}

} // namespace OleDate

} // namespace korimo

#include "core/model/ole_date.h"

#include <cmath>
#include <ctime>

namespace korimo {

namespace OleDate {

namespace {

// Day 0 (1899-12-30) counted from 1970-01-01.
constexpr std::int64_t kEpochOffset = -25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

} // namespace

std::optional<std::int64_t> wholeDay(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double day = std::trunc(value);
    if (day < static_cast<double>(kMinDay) || day > static_cast<double>(kMaxDay))
        return std::nullopt;
    return static_cast<std::int64_t>(day);
}

std::int64_t dayFromYmd(const Ymd &ymd)
{
    return daysFromCivil(ymd.year, static_cast<unsigned>(ymd.month),
                         static_cast<unsigned>(ymd.day)) -
           kEpochOffset;
}

Ymd ymdFromDay(std::int64_t day)
{
    const std::int64_t z = day + kEpochOffset + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int weekdayMonday0(std::int64_t day)
{
    // 1899-12-30 was a Saturday (5 with Monday = 0).
    const std::int64_t w = (day + 5) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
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
    const double day = fromYmd({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return day + seconds / 86400.0;
}

} // namespace OleDate

} // namespace korimo

#pragma once

#include <cstdint>
#include <optional>

namespace korimo {

// Dates as project files hold them: a floating count of days since 1899-12-30
// (midnight); the fraction is the time of day, which every computation ignores.
namespace OleDate {

struct Ymd
{
    int year = 1899;
    int month = 12;
    int day = 30;
    bool operator==(const Ymd &) const = default;
};

// The smallest and largest day numbers the date type represents (years 100 to 9999).
inline constexpr std::int64_t kMinDay = -657434;
inline constexpr std::int64_t kMaxDay = 2958465;

// The whole day of a stored date: the fraction cut off towards day 0, as the
// stored form defines it (negative dates carry the time as a positive fraction).
// Not-a-number and values outside the representable range give nullopt.
std::optional<std::int64_t> wholeDay(double value);

// Day numbers within kMinDay..kMaxDay; the civil calendar is std::chrono's proleptic
// Gregorian one.
std::int64_t dayFromYmd(const Ymd &ymd);
Ymd ymdFromDay(std::int64_t day);
// 28 to 31; month 1 to 12.
int daysInMonth(int year, int month);
// 0 = Monday ... 6 = Sunday.
int weekdayMonday0(std::int64_t day);

// The current local date and time.
double now();
double fromYmd(const Ymd &ymd);

} // namespace OleDate

} // namespace korimo

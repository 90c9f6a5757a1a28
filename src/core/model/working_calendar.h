#pragma once

#include "core/model/ole_date.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korimo {

class CKorimoDoc;

// Rest days and working days of a project, and the mapping of the schedule's day
// numbers to dates. Day 0 is the day before the start date; day d names the end of
// the start date plus d - 1 days. Every date is taken as its whole day.
class CWorkingCalendar
{
public:
    enum class Direction { Forward, Backward };

    // weekRest is Monday .. Sunday, nonzero = rest; restDates are stored dates in any
    // order, repeats allowed. A start date that is not a valid date counts as day 0
    // of the date type (1899-12-30); invalid rest dates match no day.
    CWorkingCalendar(double start, const std::array<std::int32_t, 7> &weekRest,
                     const std::vector<double> &restDates);
    explicit CWorkingCalendar(const CKorimoDoc &doc);

    // False when every weekday rests: then no span of one working day or more ends.
    bool hasWorkingDay() const { return m_nWorkdaysPerWeek > 0; }

    // The date (midnight) of day number d.
    double dateOfDay(std::int64_t d) const;
    // The whole date number (days since 1899-12-30) of day number d.
    std::int64_t wholeDateOfDay(std::int64_t d) const { return m_nStartWhole - 1 + d; }

    bool isRestDay(double date) const;
    bool isRestWholeDate(std::int64_t wholeDate) const;
    // Calls visit(bool rest) for every whole date from first up to end, in order, as
    // isRestWholeDate would answer: one step a day, for tables over long horizons.
    template <typename Visit>
    void forEachWholeDate(std::int64_t first, std::int64_t end, Visit &&visit) const
    {
        auto nextRest = std::lower_bound(m_restOnWorkdays.begin(), m_restOnWorkdays.end(), first);
        int weekday = first < end ? OleDate::weekdayMonday0(first) : 0;
        for (std::int64_t date = first; date < end; ++date) {
            const bool restDate = nextRest != m_restOnWorkdays.end() && *nextRest == date;
            if (restDate)
                ++nextRest;
            visit(restDate || m_bRest[static_cast<std::size_t>(weekday)]);
            weekday = weekday == 6 ? 0 : weekday + 1;
        }
    }

    // Calendar days from day a, stepping forward or backward, until n working days
    // have been passed; day a itself is never counted. 0 when n <= 0; nullopt when
    // n >= 1 and no working day exists.
    std::optional<std::int64_t> span(std::int64_t a, std::int64_t n, Direction direction) const;
    // The number of working days d with a < d <= b (day numbers); 0 when b <= a.
    std::int64_t workdaysBetween(std::int64_t a, std::int64_t b) const;

    // The whole day of date moved by days (negative goes back).
    static double addDays(double date, std::int64_t days);

private:
    // Working days among the whole dates up to and including x, counted from a fixed
    // Monday; differences of it count working days in a range.
    std::int64_t workdaysThrough(std::int64_t x) const;
    // The earliest whole date x with workdaysThrough(x) >= target.
    std::int64_t firstReaching(std::int64_t target, std::size_t restBelow) const;
    // The k-th weekly working day counted from the fixed Monday (k may be <= 0).
    std::int64_t weeklyWorkday(std::int64_t k) const;
    std::size_t restDatesThrough(std::int64_t x) const;

    std::int64_t m_nStartWhole = 0;
    std::array<bool, 7> m_bRest{};
    int m_nWorkdaysPerWeek = 0;
    std::array<int, 8> m_nWorkdaysBefore{}; // weekly working days among Monday .. day i-1
    std::array<int, 7> m_nWorkdayOffset{};  // weekday offset of the j-th working day
    // Rest dates that fall on weekly working days, sorted and unique: only they
    // change a count.
    std::vector<std::int64_t> m_restOnWorkdays;
    // How many of them lie up to each date from the first to the last of them, so a
    // count is one look-up; a list spread over too many years falls back to searching.
    std::vector<std::uint32_t> m_restThrough;
};

} // namespace korimo

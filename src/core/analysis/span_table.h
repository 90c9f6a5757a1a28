#pragma once

#include "core/model/working_calendar.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace korimo {

// Spans of the calendar answered from a table of working days over the schedule's
// horizon: the passes ask for one span per work, and two look-ups are far cheaper
// than the calendar's own arithmetic. The table starts at day 0 and grows as later
// days are asked for, as far as the last date the date type holds: every day a
// schedule can name is answered from it. Days past that only come from crafted
// durations, which the run refuses; the calendar answers them, so every answer
// equals CWorkingCalendar::span.
class CSpanTable
{
public:
    // The calendar must have a working day and outlive the table. works: how many works
    // the horizon is made of; it sizes the first reservation, never the reach.
    explicit CSpanTable(const CWorkingCalendar &calendar, std::size_t works = 0);

    // CWorkingCalendar::span(a, n, direction).
    std::int64_t span(std::int64_t a, std::int64_t n, CWorkingCalendar::Direction direction);
    // CWorkingCalendar::workdaysBetween(a, b): working days d with a < d <= b.
    std::int64_t workdaysBetween(std::int64_t a, std::int64_t b);
    // The largest working day number at or before day d.
    std::int64_t lastWorkdayThrough(std::int64_t d)
    {
        if (d >= 0 && d < static_cast<std::int64_t>(m_through.size())) {
            if (const std::int32_t count = m_through[static_cast<std::size_t>(d)]; count >= 1)
                return m_workday[static_cast<std::size_t>(count - 1)];
        }
        return lastWorkdayThroughSlow(d);
    }

    struct LatestStart
    {
        std::int64_t m_nDay;         // the largest start s with s + span(s, n, forward) <= end
        std::int64_t m_nFloat;       // working days d with from < d <= m_nDay
        std::int64_t m_nLastWorkday; // the largest working day <= m_nDay
    };
    // The latest start of n working days that end by day end, and the working days it
    // lies after day from. The backward pass asks this once or twice for every work,
    // so the common case is answered inline from the table.
    LatestStart latestStart(std::int64_t end, std::int64_t n, std::int64_t from)
    {
        const auto size = static_cast<std::int64_t>(m_through.size());
        if (end >= 0 && end < size && from >= 0 && from < size) {
            const std::int64_t through = m_through[static_cast<std::size_t>(end)];
            const std::int64_t before = m_through[static_cast<std::size_t>(from)];
            if (n <= 0)
                return {end, std::max<std::int64_t>(0, through - before), lastWorkdayThrough(end)};
            // The n-th working day back from end, end included, is the k-th of the table
            // (from 0); the start is the day before it, with k working days up to it.
            if (const std::int64_t k = through - n; k >= 1) {
                return {m_workday[static_cast<std::size_t>(k)] - 1,
                        std::max<std::int64_t>(0, k - before),
                        m_workday[static_cast<std::size_t>(k - 1)]};
            }
        }
        return latestStartSlow(end, n, from);
    }

private:
    std::int64_t lastWorkdayThroughSlow(std::int64_t d);
    LatestStart latestStartSlow(std::int64_t end, std::int64_t n, std::int64_t from);
    std::int64_t spanByCalendar(std::int64_t a, std::int64_t n,
                                CWorkingCalendar::Direction direction) const;
    // Extends the table by at least a quarter; false at the largest size.
    bool grow();

    const CWorkingCalendar &m_calendar;
    std::int64_t m_nFirstWhole;          // whole date of the table's first day (day 0)
    std::int64_t m_nMaxDays;             // the table's largest size: up to the last date
    std::vector<std::int32_t> m_through; // working days among table days 0 .. i
    std::vector<std::int32_t> m_workday; // table day of the (k + 1)-th working day
};

} // namespace korimo

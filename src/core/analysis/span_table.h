#pragma once

#include "core/model/working_calendar.h"

#include <cstdint>
#include <vector>

namespace korimo {

// Spans of the calendar answered from a table of working days over the schedule's
// horizon: the passes ask for one span per work, and two look-ups are far cheaper
// than the calendar's own arithmetic. The table starts at day 0 and grows as later
// days are asked for; anything outside it, or beyond its largest size, is passed to
// the calendar, so every answer equals CWorkingCalendar::span.
class CSpanTable
{
public:
    // The calendar must have a working day and outlive the table.
    explicit CSpanTable(const CWorkingCalendar &calendar);

    // CWorkingCalendar::span(a, n, direction).
    std::int64_t span(std::int64_t a, std::int64_t n, CWorkingCalendar::Direction direction);
    // CWorkingCalendar::workdaysBetween(a, b): working days d with a < d <= b.
    std::int64_t workdaysBetween(std::int64_t a, std::int64_t b);
    // The largest working day number at or before day d.
    std::int64_t lastWorkdayThrough(std::int64_t d);

private:
    std::int64_t spanByCalendar(std::int64_t a, std::int64_t n,
                                CWorkingCalendar::Direction direction) const;
    // Extends the table by at least a quarter; false at the largest size.
    bool grow();

    const CWorkingCalendar &m_calendar;
    std::int64_t m_nFirstWhole;          // whole date of the table's first day (day 0)
    std::vector<std::int32_t> m_through; // working days among table days 0 .. i
    std::vector<std::int32_t> m_workday; // table day of the (k + 1)-th working day
};

} // namespace korimo

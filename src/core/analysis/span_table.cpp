#include "core/analysis/span_table.h"

#include "core/model/ole_date.h"

#include <algorithm>

namespace korimo {

namespace {

// A table reaches at least this far whatever the start date, about 360 years.
constexpr std::int64_t kMinTableDays = std::int64_t{1} << 17;
// The days from the first date the type holds to the last.
constexpr std::int64_t kDateRangeDays = OleDate::kMaxDay - OleDate::kMinDay + 1;
// A realistic horizon per work, for the first reservation only.
constexpr std::int64_t kReservedDaysPerWork = 16;
constexpr std::int64_t kMinGrowth = 256;

} // namespace

CSpanTable::CSpanTable(const CWorkingCalendar &calendar, std::size_t works)
    : m_calendar(calendar), m_nFirstWhole(calendar.wholeDateOfDay(0)),
      m_nMaxDays(std::clamp(OleDate::kMaxDay - m_nFirstWhole + 1, kMinTableDays, kDateRangeDays))
{
    const auto reserved = static_cast<std::size_t>(
        std::min(static_cast<std::int64_t>(std::min<std::size_t>(works, kDateRangeDays)) *
                     kReservedDaysPerWork,
                 m_nMaxDays));
    m_through.reserve(reserved);
    m_workday.reserve(reserved);
}

std::int64_t CSpanTable::spanByCalendar(std::int64_t a, std::int64_t n,
                                        CWorkingCalendar::Direction direction) const
{
    // The run refuses calendars without a working day before any pass.
    return m_calendar.span(a, n, direction).value_or(0);
}

bool CSpanTable::grow()
{
    const auto size = static_cast<std::int64_t>(m_through.size());
    if (size >= m_nMaxDays)
        return false;
    const std::int64_t newSize = std::min(m_nMaxDays, size + std::max(kMinGrowth, size / 4));
    // Written by index, not appended: long horizons make this the table's main cost.
    const auto workdays = static_cast<std::int32_t>(m_workday.size());
    m_through.resize(static_cast<std::size_t>(newSize));
    m_workday.resize(static_cast<std::size_t>(workdays + (newSize - size)));
    std::int32_t *through = m_through.data();
    std::int32_t *workday = m_workday.data();
    auto day = static_cast<std::int32_t>(size);
    std::int32_t count = workdays;
    m_calendar.forEachWholeDate(m_nFirstWhole + size, m_nFirstWhole + newSize, [&](bool rest) {
        workday[count] = day;
        count += rest ? 0 : 1;
        through[day++] = count;
    });
    m_workday.resize(static_cast<std::size_t>(count));
    return true;
}

std::int64_t CSpanTable::span(std::int64_t a, std::int64_t n, CWorkingCalendar::Direction direction)
{
    if (n <= 0)
        return 0;
    if (a < 0 || a >= m_nMaxDays || n >= m_nMaxDays)
        return spanByCalendar(a, n, direction);
    if (direction == CWorkingCalendar::Direction::Forward) {
        // The n-th working day after day a.
        while (static_cast<std::int64_t>(m_through.size()) <= a) {
            if (!grow())
                return spanByCalendar(a, n, direction);
        }
        const std::int64_t target = m_through[static_cast<std::size_t>(a)] + n;
        while (static_cast<std::int64_t>(m_workday.size()) < target) {
            if (!grow())
                return spanByCalendar(a, n, direction);
        }
        return m_workday[static_cast<std::size_t>(target - 1)] - a;
    }
    // The working day from which day a - 1 back to it holds n working days.
    if (a == 0)
        return spanByCalendar(a, n, direction);
    while (static_cast<std::int64_t>(m_through.size()) < a) {
        if (!grow())
            return spanByCalendar(a, n, direction);
    }
    const std::int64_t target = m_through[static_cast<std::size_t>(a - 1)] - n + 1;
    if (target < 1)
        return spanByCalendar(a, n, direction);
    return a - m_workday[static_cast<std::size_t>(target - 1)];
}

std::int64_t CSpanTable::workdaysBetween(std::int64_t a, std::int64_t b)
{
    if (b <= a)
        return 0;
    if (a < 0 || b >= m_nMaxDays)
        return m_calendar.workdaysBetween(a, b);
    while (static_cast<std::int64_t>(m_through.size()) <= b) {
        if (!grow())
            return m_calendar.workdaysBetween(a, b);
    }
    return m_through[static_cast<std::size_t>(b)] - m_through[static_cast<std::size_t>(a)];
}

std::int64_t CSpanTable::lastWorkdayThroughSlow(std::int64_t d)
{
    // Counting back one working day from the day after d examines d first.
    return d + 1 - span(d + 1, 1, CWorkingCalendar::Direction::Backward);
}

CSpanTable::LatestStart CSpanTable::latestStartSlow(std::int64_t end, std::int64_t n,
                                                    std::int64_t from)
{
    // Counting back from the day after end examines end first.
    const std::int64_t day = end - span(end + 1, n, CWorkingCalendar::Direction::Backward);
    return {day, workdaysBetween(from, day), lastWorkdayThrough(day)};
}

} // namespace korimo

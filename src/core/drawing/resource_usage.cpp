/*
 * Turns the amounts of one resource into a daily consumption table. Each constructor reduces the
 * works to spreads, a constant rate over a range of days, and passes them to build. That turns
 * them into day-ordered start and end marks, sweeps these with a running sum and stores a run
 * wherever the value changes, then finds the peak. Daily afterwards looks up the run holding a
 * day. With a calendar, runs still extend across rest days, and both the peak search and Daily
 * consult the calendar to leave those out.
 */
#include "core/drawing/resource_usage.h"

#include "core/model/working_calendar.h"

#include <algorithm>
#include <cmath>

namespace korimo {

std::optional<ShownResource> FindShownResource(const ResourceList &library)
{
    // In library records m_fAmount acts as the show flag, not as a quantity. Only the first
    // flagged record is considered: if its code is empty, later ones are not tried.
    const auto shown = std::find_if(library.begin(), library.end(),
                                    [](const ResourceUse &r) { return r.m_fAmount != 0.0f; });
    if (shown == library.end() || shown->m_strCode.empty())
        return std::nullopt;
    return ShownResource{shown->m_strCode, shown->m_strName + "消耗曲线",
                         "单位:" + shown->m_strUnit};
}

// Days are 64-bit so that last + 1, where the end mark goes, cannot overflow for 32-bit work
// dates.
struct CResourceUsage::Spread
{
    std::int64_t first = 0;
    std::int64_t last = 0;
    double rate = 0.0;
};

namespace {

const ResourceUse *FirstEntry(const CGongZuo &work, std::string_view code)
{
    const auto entry = std::find_if(work.m_resources.begin(), work.m_resources.end(),
                                    [code](const ResourceUse &r) { return r.m_strCode == code; });
    return entry == work.m_resources.end() ? nullptr : &*entry;
}

// A mark where a spread begins (its rate added) or ends (taken off again).
struct Mark
{
    std::int64_t day;
    double rate;
    std::int32_t works; // +1 or -1
};

// The marks in day order. Days close together, as every real project has them, are
// counted into place in linear time; works lying far apart are sorted.
std::vector<Mark> SortedMarks(const std::vector<CResourceUsage::Spread> &spreads);

} // namespace

CResourceUsage::CResourceUsage(const WorkList &works, std::string_view code)
{
    std::vector<Spread> spreads;
    for (const CGongZuo &work : works) {
        const ResourceUse *entry = FirstEntry(work, code);
        if (!entry || work.m_nEarlyStart > work.m_nLateFinish)
            continue;
        // Both ends count: start 3 and finish 7 make 5 days, so an amount of 10 gives a rate of 2.
        // The check above keeps the divisor at 1 or more.
        const std::int64_t days = std::int64_t{work.m_nLateFinish} - work.m_nEarlyStart + 1;
        const double rate = static_cast<double>(entry->m_fAmount) / static_cast<double>(days);
        // A non-finite amount from a file has no height to draw.
        if (std::isfinite(rate))
            spreads.push_back({work.m_nEarlyStart, work.m_nLateFinish, rate});
    }
    build(spreads);
}

// Only the calendar's address is kept, and Daily still uses it, so the calendar must outlive this
// object.
CResourceUsage::CResourceUsage(const WorkList &works, std::string_view code,
                               const CWorkingCalendar &bars)
    : m_pBars(&bars)
{
    std::vector<Spread> spreads;
    for (const CGongZuo &work : works) {
        const ResourceUse *entry = FirstEntry(work, code);
        if (!entry)
            continue;
        const std::int64_t days = bars.workdaysBetween(work.m_nEarlyStart, work.m_nEarlyFinish);
        if (days <= 0)
            continue;
        const double rate = static_cast<double>(entry->m_fAmount) / static_cast<double>(days);
        // The bar begins the day after the early start: start 3 and finish 7 cover days 4 to 7.
        // With one rest day among them, an amount of 12 is divided by 3, giving 4 per working day.
        if (std::isfinite(rate))
            spreads.push_back({std::int64_t{work.m_nEarlyStart} + 1, work.m_nEarlyFinish, rate});
    }
    build(spreads);
}

namespace {

std::vector<Mark> SortedMarks(const std::vector<CResourceUsage::Spread> &spreads)
{
    std::vector<Mark> marks;
    if (spreads.empty())
        return marks;
    std::int64_t lo = spreads.front().first;
    std::int64_t hi = spreads.front().last + 1;
    for (const auto &s : spreads) {
        lo = std::min(lo, s.first);
        hi = std::max(hi, s.last + 1);
    }
    const std::int64_t range = hi - lo + 1;
    // Limits the counting table to 65536 days or eight per spread, whichever is larger, so distant
    // works cannot make it huge.
    const auto dense =
        std::max<std::int64_t>(1 << 16, 8 * static_cast<std::int64_t>(spreads.size()));
    marks.resize(2 * spreads.size());
    if (range <= dense) {
        std::vector<std::uint32_t> place(static_cast<std::size_t>(range) + 1, 0);
        for (const auto &s : spreads) {
            // Counting one slot further on makes the sums below yield each day's first index.
            // Spreads 3..7 and 3..4 put marks on days 3, 3, 5 and 8: day 3 starts at index 0, day
            // 5 at 2 and day 8 at 3.
            ++place[static_cast<std::size_t>(s.first - lo) + 1];
            ++place[static_cast<std::size_t>(s.last + 1 - lo) + 1];
        }
        for (std::size_t i = 1; i < place.size(); ++i)
            place[i] += place[i - 1];
        for (const auto &s : spreads) {
            marks[place[static_cast<std::size_t>(s.first - lo)]++] = {s.first, s.rate, 1};
            marks[place[static_cast<std::size_t>(s.last + 1 - lo)]++] = {s.last + 1, -s.rate, -1};
        }
        return marks;
    }
    std::size_t next = 0;
    for (const auto &s : spreads) {
        marks[next++] = {s.first, s.rate, 1};
        marks[next++] = {s.last + 1, -s.rate, -1};
    }
    // Marks of the same day may come in any order, because build applies them all before it takes
    // a value.
    std::sort(marks.begin(), marks.end(),
              [](const Mark &a, const Mark &b) { return a.day < b.day; });
    return marks;
}

} // namespace

void CResourceUsage::build(const std::vector<Spread> &spreads)
{
    const std::vector<Mark> marks = SortedMarks(spreads);
    // The running sum is exact for the amounts people enter (shares of single
    // precision values fit a double many times over); where no work covers a day it
    // is exactly 0, whatever was added and taken off before.
    double sum = 0.0;
    std::int64_t covering = 0;
    for (std::size_t i = 0; i < marks.size();) {
        // All marks of a day are applied before a value is taken. Rates 2 over days 3..7 and 5
        // over 3..4 give runs starting at 3, 5 and 8 with values 7, 2 and 0.
        const std::int64_t day = marks[i].day;
        for (; i < marks.size() && marks[i].day == day; ++i) {
            sum += marks[i].rate;
            covering += marks[i].works;
        }
        if (covering == 0)
            sum = 0.0;
        const auto value = static_cast<float>(sum);
        // Days before the first run already read as 0, so a leading zero needs no run.
        if (m_runValue.empty() ? value != 0.0f : value != m_runValue.back()) {
            m_runStart.push_back(day);
            m_runValue.push_back(value);
        }
    }
    // The last run can be left out: after the final end mark nothing is covered, so its value is
    // 0. The calendar check shifts both bounds back by one because workdaysBetween is used here
    // for the days after its first argument up to its second.
    for (std::size_t i = 0; i + 1 < m_runStart.size(); ++i) {
        if (!(m_runValue[i] > m_fPeak))
            continue;
        // With bars, a run of rest days only uses nothing.
        if (m_pBars && m_pBars->workdaysBetween(m_runStart[i] - 1, m_runStart[i + 1] - 1) == 0)
            continue;
        m_fPeak = m_runValue[i];
    }
}

float CResourceUsage::Daily(std::int64_t day) const
{
    // Finds the first run starting after the day; the one before it holds the day. With starts 3,
    // 5 and 8, day 6 falls in the run at index 1, and day 2 precedes them all and gives 0.
    const auto after = std::upper_bound(m_runStart.begin(), m_runStart.end(), day);
    if (after == m_runStart.begin())
        return 0.0f;
    if (m_pBars && m_pBars->isRestWholeDate(m_pBars->wholeDateOfDay(day)))
        return 0.0f;
    return m_runValue[static_cast<std::size_t>(after - m_runStart.begin() - 1)];
}

} // namespace korimo

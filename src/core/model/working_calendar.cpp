/*
 * Counts working days by arithmetic instead of stepping through dates. The constructor turns the
 * week pattern into small per-week tables and the rest dates into a sorted list, usually with
 * running counts, and the queries then just read them. workdaysThrough maps a whole date to a
 * count, weeklyWorkday goes the other way for the week pattern alone, and firstReaching joins the
 * two by correcting for rest dates. span and workdaysBetween turn day numbers into whole dates and
 * build on these.
 */
#include "core/model/working_calendar.h"

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <algorithm>

namespace korimo {

namespace {

// 1900-01-01, a Monday: the origin of the weekly count.
constexpr std::int64_t kOriginMonday = 2;

// Rounds down where / rounds toward zero: floorDiv(-1, 7) is -1, not 0. Dates before the origin
// thus fall in week -1 and still get a weekday index from 0 to 6.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

CWorkingCalendar::CWorkingCalendar(double start, const std::array<std::int32_t, 7> &weekRest,
                                   const std::vector<double> &restDates)
    : m_nStartWhole(OleDate::wholeDay(start).value_or(0))
{
    for (std::size_t i = 0; i < 7; ++i) {
        m_bRest[i] = weekRest[i] != 0;
        // With Saturday and Sunday at rest, the counts become 0,1,2,3,4,5,5,5 and the offsets 0 to
        // 4.
        m_nWorkdaysBefore[i + 1] = m_nWorkdaysBefore[i] + (m_bRest[i] ? 0 : 1);
        if (!m_bRest[i])
            m_nWorkdayOffset[static_cast<std::size_t>(m_nWorkdaysPerWeek++)] = static_cast<int>(i);
    }
    for (double date : restDates) {
        const auto whole = OleDate::wholeDay(date);
        // A rest date on a weekday that rests anyway is left out: the week pattern already
        // excludes it, and workdaysThrough would subtract it a second time.
        if (whole && !m_bRest[static_cast<std::size_t>(OleDate::weekdayMonday0(*whole))])
            m_restOnWorkdays.push_back(*whole);
    }
    std::sort(m_restOnWorkdays.begin(), m_restOnWorkdays.end());
    m_restOnWorkdays.erase(std::unique(m_restOnWorkdays.begin(), m_restOnWorkdays.end()),
                           m_restOnWorkdays.end());
    constexpr std::int64_t kMaxTableDays = 1 << 20;
    if (!m_restOnWorkdays.empty() &&
        m_restOnWorkdays.back() - m_restOnWorkdays.front() < kMaxTableDays) {
        const std::int64_t first = m_restOnWorkdays.front();
        m_restThrough.assign(static_cast<std::size_t>(m_restOnWorkdays.back() - first + 1), 0);
        // Rest dates 10 and 12 mark the table 1,0,1; the running sum makes it 1,1,2, so date 11
        // reads 1.
        for (std::int64_t date : m_restOnWorkdays)
            ++m_restThrough[static_cast<std::size_t>(date - first)];
        for (std::size_t i = 1; i < m_restThrough.size(); ++i)
            m_restThrough[i] += m_restThrough[i - 1];
    }
}

CWorkingCalendar::CWorkingCalendar(const CKorimoDoc &doc)
    : CWorkingCalendar(doc.m_dtStart, doc.m_bWeekRest, doc.m_restDays)
{
}

double CWorkingCalendar::dateOfDay(std::int64_t d) const
{
    return static_cast<double>(wholeDateOfDay(d));
}

bool CWorkingCalendar::isRestDay(double date) const
{
    const auto whole = OleDate::wholeDay(date);
    return whole && isRestWholeDate(*whole);
}

bool CWorkingCalendar::isRestWholeDate(std::int64_t wholeDate) const
{
    return m_bRest[static_cast<std::size_t>(OleDate::weekdayMonday0(wholeDate))] ||
           std::binary_search(m_restOnWorkdays.begin(), m_restOnWorkdays.end(), wholeDate);
}

double CWorkingCalendar::addDays(double date, std::int64_t days)
{
    const auto whole = OleDate::wholeDay(date);
    return whole ? static_cast<double>(*whole + days) : date;
}

std::size_t CWorkingCalendar::restDatesThrough(std::int64_t x) const
{
    // The two range tests come first because they keep the table index below within the table.
    if (m_restOnWorkdays.empty() || x < m_restOnWorkdays.front())
        return 0;
    if (x >= m_restOnWorkdays.back())
        return m_restOnWorkdays.size();
    if (!m_restThrough.empty())
        return m_restThrough[static_cast<std::size_t>(x - m_restOnWorkdays.front())];
    return static_cast<std::size_t>(
        std::upper_bound(m_restOnWorkdays.begin(), m_restOnWorkdays.end(), x) -
        m_restOnWorkdays.begin());
}

std::int64_t CWorkingCalendar::workdaysThrough(std::int64_t x) const
{
    const std::int64_t rel = x - kOriginMonday;
    // In a Monday-to-Friday week, date 1 (a Sunday) gives rel -1, weeks -1 and inWeek 6, so -5 + 5
    // = 0; date 2, the origin, gives 1.
    const std::int64_t weeks = floorDiv(rel, 7);
    const auto inWeek = static_cast<std::size_t>(rel - weeks * 7);
    return weeks * m_nWorkdaysPerWeek + m_nWorkdaysBefore[inWeek + 1] -
           static_cast<std::int64_t>(restDatesThrough(x));
}

std::int64_t CWorkingCalendar::weeklyWorkday(std::int64_t k) const
{
    // Divides by the working days per week, so span checks hasWorkingDay before coming here. With
    // five of them, k = 0 gives week -1 and j = 4: date -1, a Friday.
    const std::int64_t weeks = floorDiv(k - 1, m_nWorkdaysPerWeek);
    const auto j = static_cast<std::size_t>(k - 1 - weeks * m_nWorkdaysPerWeek);
    return kOriginMonday + weeks * 7 + m_nWorkdayOffset[j];
}

std::int64_t CWorkingCalendar::firstReaching(std::int64_t target, std::size_t restBelow) const
{
    // The answer is the (target + r)-th weekly working day, where r is the number of
    // rest dates up to it. Starting from a lower bound of r, the count only grows and
    // stops at the least fixed point, which is the wanted day; each round costs one
    // binary search, and rounds are bounded by the number of rest dates.
    std::size_t rest = restBelow;
    for (;;) {
        const std::int64_t x = weeklyWorkday(target + static_cast<std::int64_t>(rest));
        const std::size_t through = restDatesThrough(x);
        if (through == rest)
            return x;
        rest = through;
    }
}

std::int64_t CWorkingCalendar::workdaysBetween(std::int64_t a, std::int64_t b) const
{
    if (b <= a)
        return 0;
    return workdaysThrough(wholeDateOfDay(b)) - workdaysThrough(wholeDateOfDay(a));
}

std::optional<std::int64_t> CWorkingCalendar::span(std::int64_t a, std::int64_t n,
                                                   Direction direction) const
{
    if (n <= 0)
        return 0;
    if (!hasWorkingDay())
        return std::nullopt;
    const std::int64_t from = wholeDateOfDay(a);
    if (direction == Direction::Forward) {
        // The answer lies after from, so the rest dates up to from are a valid lower bound. From
        // Friday 6 with n = 1 in a Monday-to-Friday week the target is 6, reached on Monday 9: a
        // span of 3.
        const std::int64_t reached =
            firstReaching(workdaysThrough(from) + n, restDatesThrough(from));
        return reached - from;
    }
    // Going back, the answer may precede rest dates already counted at from, so the bound starts
    // at 0. From Wednesday 4 with n = 2 the target is 2 - 2 + 1 = 1, reached on Monday 2.
    const std::int64_t reached = firstReaching(workdaysThrough(from - 1) - n + 1, 0);
    return from - reached;
}

} // namespace korimo

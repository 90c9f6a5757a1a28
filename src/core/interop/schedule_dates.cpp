/*
 * Derives from an analysed project the dates that the exports write. HasAnalysis tells whether the
 * day numbers DatesOfWork reads come from an analysis, while RestDaysToWrite needs just the stored
 * rest dates.
 */
#include "core/interop/schedule_dates.h"

#include "core/model/gong_zuo.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/model/working_calendar.h"

#include <algorithm>

namespace korimo {

namespace {

// Rest days in a row that a start date steps over before giving up (a calendar
// with every weekday resting has no working day to find).
constexpr int kMaxRestRun = 3660;

} // namespace

WorkDates DatesOfWork(const CGongZuo &work, const CWorkingCalendar &calendar)
{
    WorkDates dates;
    dates.m_nFinish = calendar.wholeDateOfDay(work.m_nEarlyFinish);
    // Without a duration there is no first working day to look for, so the work starts on its
    // finish date.
    if (work.m_nDuration <= 0) {
        dates.m_nStart = dates.m_nFinish;
        return dates;
    }
    // The work begins on the day after its early start and delay: 0 and 2 give day 3. Widening
    // first keeps the sum from overflowing 32 bits.
    std::int64_t start =
        calendar.wholeDateOfDay(static_cast<std::int64_t>(work.m_nEarlyStart) + work.m_nDelay + 1);
    for (int step = 0;
         step < kMaxRestRun && calendar.isRestWholeDate(start) && start < dates.m_nFinish; ++step)
        ++start;
    // A long delay can put the start past the finish; it is then pulled back.
    dates.m_nStart = std::min(start, dates.m_nFinish);
    return dates;
}

bool HasAnalysis(const CKorimoDoc &doc)
{
    // all_of is true for an empty list, hence the separate test.
    return !doc.m_works.empty() &&
           std::all_of(doc.m_works.begin(), doc.m_works.end(),
                       [](const CGongZuo &work) { return work.m_nEndNode >= 2; });
}

std::vector<std::int64_t> RestDaysToWrite(const CKorimoDoc &doc)
{
    std::vector<std::int64_t> days;
    days.reserve(doc.m_restDays.size());
    for (const double date : doc.m_restDays)
        if (const auto day = OleDate::wholeDay(date);
            day && *day >= OleDate::dayFromYmd({100, 1, 1}))
            days.push_back(*day);
    // unique drops equal neighbours, so the days must be sorted first.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

} // namespace korimo

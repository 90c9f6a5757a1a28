#pragma once

#include <cstdint>
#include <vector>

namespace korimo {

class CGongZuo;
class CKorimoDoc;
class CWorkingCalendar;

// The calendar dates of a work's analysed times, as the exports write them.
struct WorkDates
{
    std::int64_t m_nStart = 0;  // whole date of the first working day after the delay
    std::int64_t m_nFinish = 0; // whole date of the earliest finish day
};

WorkDates DatesOfWork(const CGongZuo &work, const CWorkingCalendar &calendar);

// True when the works carry results of an analysis: every end node is numbered (only
// the analysis numbers them, from 2 on). A project without works has none.
bool HasAnalysis(const CKorimoDoc &doc);

// The project's single rest dates as the exports write them: the whole dates from
// 1 January 100 on, in order, each once.
std::vector<std::int64_t> RestDaysToWrite(const CKorimoDoc &doc);

} // namespace korimo

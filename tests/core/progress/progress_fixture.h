#pragma once

#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace korimo {

struct WorkInput
{
    const char *name;
    std::int32_t duration;
    const char *predecessors = "";
    std::int32_t delay = 0;
};

// A project starting on start with the given weekly rest days (Monday .. Sunday),
// analysed.
inline void makeAnalysedProject(CKorimoDoc &doc, OleDate::Ymd start,
                                std::array<std::int32_t, 7> weekRest,
                                std::initializer_list<WorkInput> works)
{
    doc.DeleteContents(OleDate::fromYmd(start));
    doc.m_bWeekRest = weekRest;
    for (const WorkInput &input : works) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = input.name;
        work.m_nDuration = input.duration;
        work.m_strPredecessors = input.predecessors;
        work.m_nDelay = input.delay;
    }
    AnalyseNetwork(doc);
}

inline constexpr std::array<std::int32_t, 7> kNoRest{0, 0, 0, 0, 0, 0, 0};
inline constexpr std::array<std::int32_t, 7> kWeekendRest{0, 0, 0, 0, 0, 1, 1};

// The worked example: A 3; B 4; C 2 after A; D 3 after A; E 3 after B and C; F 2
// after D and E; no rest days, starting Monday 2025-03-03.
inline void makeWorkedExample(CKorimoDoc &doc)
{
    makeAnalysedProject(
        doc, {2025, 3, 3}, kNoRest,
        {{"A", 3}, {"B", 4}, {"C", 2, "A"}, {"D", 3, "A"}, {"E", 3, "B,C"}, {"F", 2, "D,E"}});
}

inline ProgressEntry percentOf(const CKorimoDoc &doc, std::uint32_t pos, std::int32_t percent)
{
    return {pos, doc.m_works[pos].m_strName, ProgressEntry::Kind::Percent, percent};
}

inline ProgressEntry remainingOf(const CKorimoDoc &doc, std::uint32_t pos, std::int32_t days)
{
    return {pos, doc.m_works[pos].m_strName, ProgressEntry::Kind::Remaining, days};
}

// The check at the end of day d of the project.
inline CProgressCheck checkAtDay(const CKorimoDoc &doc, std::int64_t day)
{
    CProgressCheck check;
    check.m_nDate = *OleDate::wholeDay(doc.m_dtStart) - 1 + day;
    return check;
}

} // namespace korimo

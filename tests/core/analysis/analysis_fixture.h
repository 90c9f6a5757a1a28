#pragma once

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <sstream>
#include <string>
#include <vector>

namespace korimo {

namespace AnalysisFixture {

struct WorkInput
{
    const char *name;
    int duration;
    const char *predecessors = "";
    int delay = 0;
};

// A project starting on Monday 3 January 2005; no rest days unless a test adds them.
inline void fill(CKorimoDoc &doc, const std::vector<WorkInput> &works)
{
    doc.DeleteContents(OleDate::fromYmd({2005, 1, 3}));
    doc.m_bWeekRest = {};
    for (const WorkInput &input : works) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = input.name;
        work.m_nDuration = input.duration;
        work.m_strPredecessors = input.predecessors;
        work.m_nDelay = input.delay;
    }
}

// One line per work: name, earliest start/finish, latest start/finish, critical,
// total and free float, final predecessor, end node, row span, row, start node, start
// row.
inline std::string scheduleText(const CKorimoDoc &doc)
{
    std::ostringstream out;
    for (const CGongZuo &w : doc.m_works) {
        out << w.m_strName << ' ' << w.m_nEarlyStart << ' ' << w.m_nEarlyFinish << ' '
            << w.m_nLateStart << ' ' << w.m_nLateFinish << ' ' << (w.m_bCritical ? "crit" : "-")
            << " float=" << w.m_nTotalFloat << '/' << w.m_nFreeFloat << " fp=" << w.m_strFinalPred
            << " end=" << w.m_nEndNode << " span=" << w.m_nRowSpan << " row=" << w.m_nRow
            << " start=" << w.m_nStartNode << '/' << w.m_nStartRow << '\n';
    }
    out << "total " << doc.m_nTotalDuration << '\n';
    return out.str();
}

} // namespace AnalysisFixture

} // namespace korimo

#pragma once

#include "core/model/resource_use.h"

#include <cstdint>
#include <string>

namespace korimo {

// A work (activity) of the project: its input fields and everything the analysis
// computes for it. Day numbers count from day 0, the day before the project start.
class CGongZuo
{
public:
    bool operator==(const CGongZuo &) const = default;

    std::int32_t m_bLoopMark = 0; // loop-check mark; not stored
    std::string m_strName;
    std::int32_t m_nDuration = 0;  // working days
    std::string m_strPredecessors; // names separated by "," or "，"
    std::int32_t m_nDelay = 0;     // calendar days
    std::string m_strFinalPred;
    std::int32_t m_bDone = 0; // pass mark; 0 outside an analysis run
    std::int32_t m_nEarlyStart = 0;
    std::int32_t m_nLateFinish = 0;
    std::int32_t m_nLateStart = 0;
    std::int32_t m_nEarlyFinish = 0;
    std::int32_t m_nStartNode = 0;
    std::int32_t m_nEndNode = 0;
    std::int32_t m_nReserved1 = 0; // kept as read
    std::int32_t m_nStartRow = 0;
    std::int32_t m_nReserved2 = 0; // kept as read
    std::int32_t m_nRow = 0;       // display position
    std::int32_t m_nReserved3 = 0; // kept as read
    std::int32_t m_bCritical = 0;
    std::int32_t m_nRowSpan = 0;
    // Floats in working days, from the last analysis of this session; not stored.
    std::int32_t m_nTotalFloat = 0;
    std::int32_t m_nFreeFloat = 0;
    ResourceList m_resources;
};

} // namespace korimo

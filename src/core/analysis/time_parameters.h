#pragma once

#include "core/analysis/ranked_network.h"
#include "core/analysis/span_table.h"
#include "core/model/work_list.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace korimo {

// The inputs and times of every work by rank (CRankedNetwork), kept apart from the
// works while the passes run: they visit works in dependency order, and small arrays
// in that order serve them far better than the work records do.
struct WorkTimes
{
    // Durations and delays start at zero: the caller fills them on its one walk over
    // the records.
    explicit WorkTimes(std::size_t count);
    // Writes the earliest and latest times, floats, final predecessor (named
    // finalPredName, empty without one) and critical flag of the work at rank r.
    void store(std::uint32_t r, CGongZuo &work, std::string_view finalPredName) const;

    std::vector<std::int32_t> m_duration;
    std::vector<std::int32_t> m_delay;
    std::vector<std::int32_t> m_earlyStart;
    std::vector<std::int32_t> m_earlyFinish;
    std::vector<std::int32_t> m_lateStart;
    std::vector<std::int32_t> m_lateFinish;
    // Working days the work can move without delaying the project (total) or any
    // successor's earliest start (free); no total float means critical. The free
    // floats take the place of the delays, which nothing reads after the backward
    // pass, so the floats add one number per work to the run's memory, not two.
    std::vector<std::int32_t> m_totalFloat;
    std::vector<std::int32_t> m_freeFloat;
    // The rank of the work that fixed the earliest start (the final predecessor), or
    // kNone.
    std::vector<std::uint32_t> m_finalPred;
};

// Earliest start and finish and final predecessor of every work, visiting works by
// rank (predecessors first).
void ComputeEarliestTimes(WorkTimes &times, const CRankedNetwork &network, CSpanTable &spans);

// Latest start and finish and the floats of every work (the delays give way to the
// free floats), visiting works by falling rank (successors first), against the
// project's total duration.
//
// A work's latest boundary is the last day it can start and still finish, as the
// forward pass would finish it, by the smallest boundary of its successors (the total
// duration without successors, and never later than it). Its total float counts the
// working days after its earliest start up to that boundary, its free float those up
// to the last start that delays no successor's earliest start; a work without total
// float is critical. Stored latest times are those of the earliest start for critical
// works, otherwise the boundary moved back onto a working day.
void ComputeLatestTimes(WorkTimes &times, const CRankedNetwork &network, CSpanTable &spans,
                        std::int32_t totalDuration);

} // namespace korimo

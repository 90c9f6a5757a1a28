#pragma once

#include "core/analysis/predecessor_graph.h"
#include "core/model/work_list.h"
#include "core/model/working_calendar.h"

#include <cstdint>
#include <span>
#include <vector>

// Earliest times of every work, visiting works in order (predecessors first): earliest
// start and finish and final predecessor. Returns, per work, the position of the work
// that fixed its earliest start (the final predecessor), or CWorkNameIndex::kNone.
// The calendar must have a working day.
std::vector<std::uint32_t> computeEarliestTimes(WorkList &works, const CWorkNameIndex &names,
                                                const CPredecessorGraph &graph,
                                                std::span<const std::uint32_t> order,
                                                const CWorkingCalendar &calendar);

// Latest start and finish and the critical flag of every work, visiting works in
// reverse order (successors first), against the project's total duration.
void computeLatestTimes(WorkList &works, const CWorkNameIndex &names, const CPredecessorGraph &graph,
                        std::span<const std::uint32_t> order, const CWorkingCalendar &calendar,
                        std::int32_t totalDuration);

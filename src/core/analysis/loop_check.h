#pragma once

#include "core/analysis/predecessor_graph.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korimo {

// The outcome of the loop check: the first work, in list order, from which following
// predecessor names leads back to a work already on the way; or, when there is none,
// every work in an order where each comes after all of its predecessors.
struct LoopCheckResult
{
    std::optional<std::uint32_t> m_loopFrom;
    std::vector<std::uint32_t> m_order;
};

// Takes works once all works bearing the names they follow are taken (a list already
// in that order is taken as it is); the works left over lead into a loop. Writes
// nothing to the works.
LoopCheckResult CheckLoops(const CPredecessorGraph &graph, const CWorkNameIndex &names);

} // namespace korimo

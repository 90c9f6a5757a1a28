#pragma once

#include "core/analysis/work_name_index.h"
#include "core/model/work_list.h"

#include <cstdint>
#include <span>
#include <vector>

// The tree the double-code network is drawn on: every work hangs from its final
// predecessor (the first work bearing that name), or from the start node 1 when it
// has none. An empty final predecessor always means node 1: a work named "" is
// nobody's parent, otherwise every work without a predecessor would be its own
// descendant.
class CNodeLayout
{
public:
    // finalPred: per work, the work that fixed its earliest start, or kNone.
    // order: every work after all of its predecessors.
    CNodeLayout(WorkList &works, const CWorkNameIndex &names, std::span<const std::uint32_t> finalPred,
                std::span<const std::uint32_t> order);

    // End nodes 2 .. n + 1 by earliest finish, then duration, then list position.
    void numberEndNodes();
    // Row spans: the leaves a work's subtree needs, at least 1.
    void computeRowSpans();
    // Display positions: the first child stays on its parent's row, later siblings
    // stack below; siblings tie on earliest finish and duration by which was placed
    // first, so the visiting order of the list is kept exactly.
    void computeRows();
    // Start node and start row: the parent's end node and row, or node 1 and row 0.
    void computeStartNodes();

private:
    std::uint32_t parentOf(std::uint32_t pos) const { return m_parent[pos]; }

    WorkList &m_works;
    const CWorkNameIndex &m_names;
    std::span<const std::uint32_t> m_order;
    std::vector<std::uint32_t> m_parent;
    std::vector<std::uint32_t> m_byFinish; // works by earliest finish, duration, position
};

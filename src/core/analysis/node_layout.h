#pragma once

#include "core/analysis/ranked_network.h"
#include "core/analysis/time_parameters.h"
#include "core/model/gong_zuo.h"

#include <cstdint>
#include <vector>

namespace korimo {

// The tree the double-code network is drawn on: every work hangs from its final
// predecessor (the first work bearing that name), or from the start node 1 when it
// has none. An empty final predecessor always means node 1: a work named "" is
// nobody's parent, otherwise every work without a predecessor would be its own
// descendant. Works are known by rank (CRankedNetwork); ties that the rules break by
// list position are broken by the works' list positions.
class CNodeLayout
{
public:
    // times: earliest finishes, durations and final predecessors of the works.
    CNodeLayout(const CRankedNetwork &network, const WorkTimes &times);

    // End nodes 2 .. n + 1 by earliest finish, then duration, then list position.
    void numberEndNodes();
    // Row spans: the leaves a work's subtree needs, at least 1.
    void computeRowSpans();
    // Display positions: the first child stays on its parent's row, later siblings
    // stack below; siblings tie on earliest finish and duration by which was placed
    // first when the list is visited in order: the one whose subtree holds the work
    // nearer the head of the list. Runs once, after numberEndNodes and
    // computeRowSpans: it uses up the end-node order.
    void computeRows();
    // Writes end node, row span, display position, start node and start row of the
    // work at rank r: the start is the parent's end node and row, or node 1 and row 0.
    void store(std::uint32_t r, CGongZuo &work) const;
    // Starts loading what store(r) reads of the work's parent.
    void prefetch(std::uint32_t r) const
    {
        if (const std::uint32_t parent = parentOf(r); parent != CRankedNetwork::kNone) {
            __builtin_prefetch(&m_endNode[parent]);
            __builtin_prefetch(&m_row[parent]);
        }
    }

    // A work with its earliest finish and duration packed into one ordered key.
    struct FinishKey
    {
        std::uint64_t m_nKey;
        std::uint32_t m_nPos;
    };

private:
    std::uint32_t parentOf(std::uint32_t pos) const { return m_parent[pos]; }

    const CRankedNetwork &m_network;
    const WorkTimes &m_times;
    std::vector<std::uint32_t> m_parent;
    std::vector<FinishKey> m_byFinish; // works by earliest finish, duration, list position
    std::vector<std::int32_t> m_endNode;
    std::vector<std::int32_t> m_rowSpan;
    std::vector<std::int32_t> m_row;
};

} // namespace korimo

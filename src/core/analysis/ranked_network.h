#pragma once

#include "core/analysis/predecessor_graph.h"
#include "core/analysis/work_name_index.h"

#include <cstdint>
#include <span>
#include <vector>

namespace korimo {

// The network renumbered once into dependency order: rank r is the r-th work of an
// order in which every work comes after all of its predecessors. The passes, the
// layout and the store all walk ranks, so each visit reads its neighbours in arrays
// near it, however the list orders its rows. Names are ranks too: a name is known by
// the rank of its first work in list order.
class CRankedNetwork
{
public:
    static constexpr std::uint32_t kNone = CWorkNameIndex::kNone;

    // order: every list position once, each after all of its predecessors. In list
    // order the network takes the graph's arrays over; otherwise graph is only read.
    CRankedNetwork(const CWorkNameIndex &names, CPredecessorGraph &&graph,
                   std::vector<std::uint32_t> order);

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_listPos.size()); }
    // List position of the work at rank r.
    std::uint32_t listPos(std::uint32_t r) const { return m_listPos[r]; }
    // Name of the work at rank r: the rank of the first work in list order bearing it.
    std::uint32_t nameId(std::uint32_t r) const { return m_nameId[r]; }
    // The next work after rank r, in list order, with the same name, or kNone.
    std::uint32_t nextSameName(std::uint32_t r) const { return m_nextSameName[r]; }
    // The names that r's predecessor text resolves to, in text order.
    std::span<const std::uint32_t> predecessorNames(std::uint32_t r) const
    {
        return {m_predNames.data() + m_predBegin[r], m_predNames.data() + m_predBegin[r + 1]};
    }
    // The name borne by works named "", or kNone.
    std::uint32_t emptyName() const { return m_nEmptyName; }

private:
    std::vector<std::uint32_t> m_listPos;
    std::vector<std::uint32_t> m_nameId;
    std::vector<std::uint32_t> m_nextSameName;
    std::vector<std::uint32_t> m_predBegin;
    std::vector<std::uint32_t> m_predNames;
    std::uint32_t m_nEmptyName = kNone;
};

} // namespace korimo

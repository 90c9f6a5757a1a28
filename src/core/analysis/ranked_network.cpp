#include "core/analysis/ranked_network.h"

#include <algorithm>
#include <utility>

namespace korimo {

CRankedNetwork::CRankedNetwork(const CWorkNameIndex &names, CPredecessorGraph &&graph,
                               std::vector<std::uint32_t> order)
    : m_listPos(std::move(order))
{
    const std::uint32_t count = size();
    m_nameId.resize(count);
    m_nextSameName.resize(count);
    if (std::is_sorted(m_listPos.begin(), m_listPos.end())) {
        // The list is in dependency order already: ranks are list positions.
        for (std::uint32_t r = 0; r < count; ++r) {
            m_nameId[r] = names.nameId(r);
            m_nextSameName[r] = names.nextSameName(r);
        }
        m_predBegin = std::move(graph.m_predBegin);
        m_predNames = std::move(graph.m_predNames);
        m_nEmptyName = names.find("");
        return;
    }
    std::vector<std::uint32_t> rank(count);
    for (std::uint32_t r = 0; r < count; ++r)
        rank[m_listPos[r]] = r;
    auto rankOf = [&rank](std::uint32_t pos) { return pos == kNone ? kNone : rank[pos]; };

    m_predBegin.resize(std::size_t{count} + 1);
    m_predNames.reserve(graph.predecessorCount());
    m_predBegin[0] = 0;
    // Works are visited by rank, so their entries by list position lie anywhere: each
    // is fetched some works ahead, its predecessor names a little later.
    constexpr std::uint32_t kAhead = 16;
    for (std::uint32_t r = 0; r < count; ++r) {
        if (r + kAhead < count) {
            names.prefetch(m_listPos[r + kAhead]);
            graph.prefetch(m_listPos[r + kAhead]);
        }
        if (r + kAhead / 2 < count)
            __builtin_prefetch(graph.predecessorNames(m_listPos[r + kAhead / 2]).data());
        const std::uint32_t pos = m_listPos[r];
        m_nameId[r] = rank[names.nameId(pos)];
        m_nextSameName[r] = rankOf(names.nextSameName(pos));
        for (std::uint32_t id : graph.predecessorNames(pos))
            m_predNames.push_back(rank[id]);
        m_predBegin[r + 1] = static_cast<std::uint32_t>(m_predNames.size());
    }
    m_nEmptyName = rankOf(names.find(""));
}

} // namespace korimo

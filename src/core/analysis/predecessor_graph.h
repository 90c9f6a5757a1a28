#pragma once

#include "core/analysis/work_name_index.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korimo {

// The predecessor texts of a work list resolved once: for each work, the name ids its
// text names, in text order (names that no work bears are left out, as every pass
// ignores them). Works are joined through names, so works sharing a name share their
// successors. The backward pass needs no successor index: visiting works successors
// first, each work hands its values to the names it follows.
class CPredecessorGraph
{
public:
    CPredecessorGraph(const WorkList &works, const CWorkNameIndex &names);
    // texts: the predecessor text of every work by list position, gathered by a caller
    // that walks the records anyway.
    CPredecessorGraph(std::span<const std::string_view> texts, const CWorkNameIndex &names);

    std::span<const std::uint32_t> predecessorNames(std::uint32_t pos) const
    {
        return {m_predNames.data() + m_predBegin[pos], m_predNames.data() + m_predBegin[pos + 1]};
    }
    // Starts loading where predecessorNames(pos) begins.
    void prefetch(std::uint32_t pos) const { __builtin_prefetch(&m_predBegin[pos]); }
    // The resolved names of all works together.
    std::size_t predecessorCount() const { return m_predNames.size(); }

private:
    // A network ranked in list order takes the arrays as they are.
    friend class CRankedNetwork;

    std::vector<std::uint32_t> m_predBegin;
    std::vector<std::uint32_t> m_predNames;
};

} // namespace korimo

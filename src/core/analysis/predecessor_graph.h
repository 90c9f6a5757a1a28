#pragma once

#include "core/analysis/work_name_index.h"

#include <cstdint>
#include <span>
#include <vector>

namespace korimo {

// The predecessor texts of a work list resolved once: for each work, the name ids its
// text names, in text order (names that no work bears are left out, as every pass
// ignores them); for each name id, the works whose text names it. Works are joined
// through names, so works sharing a name share their successors and cost one entry.
class CPredecessorGraph
{
public:
    CPredecessorGraph(const WorkList &works, const CWorkNameIndex &names);

    std::span<const std::uint32_t> predecessorNames(std::uint32_t pos) const
    {
        return {m_predNames.data() + m_predBegin[pos], m_predNames.data() + m_predBegin[pos + 1]};
    }
    // Works naming the name id, in list order; a work naming it twice is listed twice.
    std::span<const std::uint32_t> successors(std::uint32_t nameId) const
    {
        return {m_succWorks.data() + m_succBegin[nameId],
                m_succWorks.data() + m_succBegin[nameId + 1]};
    }

private:
    std::vector<std::uint32_t> m_predBegin;
    std::vector<std::uint32_t> m_predNames;
    std::vector<std::uint32_t> m_succBegin;
    std::vector<std::uint32_t> m_succWorks;
};

} // namespace korimo

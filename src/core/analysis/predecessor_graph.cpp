#include "core/analysis/predecessor_graph.h"

#include "core/analysis/predecessor_text.h"

CPredecessorGraph::CPredecessorGraph(const WorkList &works, const CWorkNameIndex &names)
{
    const std::uint32_t count = names.size();
    m_predBegin.reserve(std::size_t{count} + 1);
    m_predBegin.push_back(0);
    std::vector<std::uint32_t> namedBy(std::size_t{count} + 1, 0);
    for (std::uint32_t pos = 0; pos < count; ++pos) {
        PredecessorText::forEachName(works[pos].m_strPredecessors, [&](std::string_view name) {
            const std::uint32_t id = names.find(name);
            if (id != CWorkNameIndex::kNone) {
                m_predNames.push_back(id);
                ++namedBy[id + 1];
            }
        });
        m_predBegin.push_back(static_cast<std::uint32_t>(m_predNames.size()));
    }
    m_predNames.shrink_to_fit();

    // Counting sort of the edges by name id; walking works in order keeps list order.
    for (std::uint32_t id = 0; id < count; ++id)
        namedBy[id + 1] += namedBy[id];
    m_succBegin = namedBy;
    m_succWorks.resize(m_predNames.size());
    for (std::uint32_t pos = 0; pos < count; ++pos) {
        for (std::uint32_t id : predecessorNames(pos))
            m_succWorks[namedBy[id]++] = pos;
    }
}

#include "core/analysis/predecessor_graph.h"

#include "core/analysis/predecessor_text.h"

#include <algorithm>
#include <vector>

namespace korimo {

namespace {

std::vector<std::string_view> textsOf(const WorkList &works)
{
    std::vector<std::string_view> texts;
    texts.reserve(works.size());
    for (const CGongZuo &work : works)
        texts.emplace_back(work.m_strPredecessors);
    return texts;
}

} // namespace

CPredecessorGraph::CPredecessorGraph(const WorkList &works, const CWorkNameIndex &names)
    : CPredecessorGraph(textsOf(works), names)
{
}

CPredecessorGraph::CPredecessorGraph(std::span<const std::string_view> texts,
                                     const CWorkNameIndex &names)
{
    const std::uint32_t count = names.size();
    m_predBegin.reserve(std::size_t{count} + 1);
    m_predBegin.push_back(0);
    // Most works name a few predecessors: rarely more than one growth step.
    m_predNames.reserve(std::size_t{count} * 3);
    // Names are resolved a batch of works at a time, so that the index can overlap
    // the memory loads of many look-ups.
    constexpr std::uint32_t kBatch = 256;
    std::vector<std::string_view> pending;
    std::vector<std::uint32_t> found;
    std::vector<std::uint32_t> namesPerWork(kBatch);
    for (std::uint32_t first = 0; first < count; first += kBatch) {
        const std::uint32_t end = std::min(count, first + kBatch);
        pending.clear();
        // The texts lie scattered: each is fetched a fixed distance ahead of its cutting,
        // near enough that the loads in flight fit the memory system's queue.
        constexpr std::uint32_t kAhead = 32;
        for (std::uint32_t pos = first; pos < end; ++pos) {
            if (pos + kAhead < count) {
                const std::string_view ahead = texts[pos + kAhead];
                __builtin_prefetch(ahead.data());
                __builtin_prefetch(ahead.data() + ahead.size());
            }
            const std::size_t before = pending.size();
            PredecessorText::forEachName(
                texts[pos], [&pending](std::string_view name) { pending.push_back(name); });
            namesPerWork[pos - first] = static_cast<std::uint32_t>(pending.size() - before);
        }
        found.resize(pending.size());
        names.findAll(pending, found);
        std::size_t next = 0;
        for (std::uint32_t pos = first; pos < end; ++pos) {
            for (std::uint32_t k = 0; k < namesPerWork[pos - first]; ++k, ++next) {
                if (const std::uint32_t id = found[next]; id != CWorkNameIndex::kNone)
                    m_predNames.push_back(id);
            }
            m_predBegin.push_back(static_cast<std::uint32_t>(m_predNames.size()));
        }
    }
}

} // namespace korimo

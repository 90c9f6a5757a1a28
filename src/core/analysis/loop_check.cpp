#include "core/analysis/loop_check.h"

#include <numeric>

namespace korimo {

namespace {

// Whether every work comes after all works bearing the names it follows. Such a list
// has no loop, and the walk below would give the list order itself: most projects are
// entered or generated in that order, and one read of the graph answers for them.
bool listInDependencyOrder(const CPredecessorGraph &graph, const CWorkNameIndex &names)
{
    for (std::uint32_t pos = 0; pos < names.size(); ++pos) {
        for (const std::uint32_t id : graph.predecessorNames(pos)) {
            if (names.lastOfName(id) >= pos)
                return false;
        }
    }
    return true;
}

enum class Visit : std::uint8_t { New, OnPath, Cleared };

// A frame is either a work, walking its predecessor names, or a name, walking the
// works that bear it.
struct Frame
{
    std::uint32_t m_nNode;
    std::uint32_t m_nCursor; // next name index of a work; next work of a name
    bool m_bName;
};

} // namespace

LoopCheckResult CheckLoops(const CPredecessorGraph &graph, const CWorkNameIndex &names)
{
    constexpr std::uint32_t kNone = CWorkNameIndex::kNone;
    const std::uint32_t count = names.size();
    LoopCheckResult result;
    if (listInDependencyOrder(graph, names)) {
        result.m_order.resize(count);
        std::iota(result.m_order.begin(), result.m_order.end(), 0u);
        return result;
    }
    std::vector<Visit> work(count, Visit::New);
    std::vector<Visit> name(count, Visit::New);
    // The stack only grows, by doubling, and a push is a store: pushes are the walk's
    // most frequent step.
    std::vector<Frame> stack(64);
    std::size_t depth = 0;
    auto push = [&stack, &depth](Frame frame) {
        if (depth == stack.size())
            stack.resize(2 * depth);
        stack[depth++] = frame;
    };
    result.m_order.reserve(count);

    for (std::uint32_t root = 0; root < count; ++root) {
        if (work[root] == Visit::Cleared)
            continue;
        work[root] = Visit::OnPath;
        push({root, 0, false});
        while (depth > 0) {
            Frame &top = stack[depth - 1];
            if (!top.m_bName) {
                const auto preds = graph.predecessorNames(top.m_nNode);
                if (top.m_nCursor == 0) {
                    // The walk goes on through these names and their first works: their
                    // loads, which lie anywhere when the rows are in no dependency
                    // order, overlap instead of waiting one after another.
                    for (std::uint32_t id : preds) {
                        __builtin_prefetch(&name[id]);
                        __builtin_prefetch(&work[id]);
                        graph.prefetch(id);
                    }
                }
                if (top.m_nCursor == preds.size()) {
                    work[top.m_nNode] = Visit::Cleared;
                    result.m_order.push_back(top.m_nNode);
                    --depth;
                    continue;
                }
                const std::uint32_t id = preds[top.m_nCursor++];
                if (name[id] == Visit::OnPath) {
                    result.m_loopFrom = root;
                    result.m_order.clear();
                    return result;
                }
                if (name[id] == Visit::New) {
                    name[id] = Visit::OnPath;
                    push({id, id, true});
                }
            } else {
                const std::uint32_t pos = top.m_nCursor;
                if (pos == kNone) {
                    name[top.m_nNode] = Visit::Cleared;
                    --depth;
                    continue;
                }
                top.m_nCursor = names.nextSameName(pos);
                if (work[pos] == Visit::OnPath) {
                    result.m_loopFrom = root;
                    result.m_order.clear();
                    return result;
                }
                if (work[pos] == Visit::New) {
                    work[pos] = Visit::OnPath;
                    push({pos, 0, false});
                }
            }
        }
    }
    return result;
}

} // namespace korimo

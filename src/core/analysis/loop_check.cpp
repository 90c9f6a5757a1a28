#include "core/analysis/loop_check.h"

#include <numeric>

namespace korimo {

namespace {

// Whether every work comes after all works bearing the names it follows. Such a list
// has no loop and is an order itself: most projects are entered or generated that
// way, and one read of the graph answers for them.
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

// The works that follow each name, by name id, with repeats where a text repeats it.
struct Followers
{
    std::vector<std::uint32_t> m_begin;
    std::vector<std::uint32_t> m_works;
};

Followers followersOf(const CPredecessorGraph &graph, std::uint32_t count)
{
    Followers followers;
    followers.m_begin.assign(std::size_t{count} + 1, 0);
    for (std::uint32_t pos = 0; pos < count; ++pos) {
        for (const std::uint32_t id : graph.predecessorNames(pos))
            ++followers.m_begin[id + 1];
    }
    std::partial_sum(followers.m_begin.begin(), followers.m_begin.end(), followers.m_begin.begin());
    followers.m_works.assign(graph.predecessorCount(), 0);
    std::vector<std::uint32_t> next(followers.m_begin.begin(), followers.m_begin.end() - 1);
    for (std::uint32_t pos = 0; pos < count; ++pos) {
        for (const std::uint32_t id : graph.predecessorNames(pos))
            followers.m_works[next[id]++] = pos;
    }
    return followers;
}

} // namespace

LoopCheckResult CheckLoops(const CPredecessorGraph &graph, const CWorkNameIndex &names)
{
    const std::uint32_t count = names.size();
    LoopCheckResult result;
    std::vector<std::uint32_t> &order = result.m_order;
    if (listInDependencyOrder(graph, names)) {
        order.resize(count);
        std::iota(order.begin(), order.end(), 0u);
        return result;
    }

    // Works are taken once every name they follow is done, and a name is done once
    // every work bearing it is taken. Unlike a depth-first walk, the visits of a
    // round do not wait on one another, so their scattered loads overlap.
    std::vector<std::uint32_t> namesLeft(count);    // names a work waits for
    std::vector<std::uint32_t> worksLeft(count, 0); // works a name waits for
    order.reserve(count);
    for (std::uint32_t pos = 0; pos < count; ++pos) {
        namesLeft[pos] = static_cast<std::uint32_t>(graph.predecessorNames(pos).size());
        ++worksLeft[names.nameId(pos)];
        if (namesLeft[pos] == 0)
            order.push_back(pos);
    }
    const Followers followers = followersOf(graph, count);
    // The works taken next are known some steps ahead: what each will touch is
    // fetched in stages, its name's counts first, then its followers, then their
    // counts.
    constexpr std::size_t kAhead = 8;
    for (std::size_t taken = 0; taken < order.size(); ++taken) {
        if (taken + 3 * kAhead < order.size())
            names.prefetch(order[taken + 3 * kAhead]);
        if (taken + 2 * kAhead < order.size()) {
            const std::uint32_t id = names.nameId(order[taken + 2 * kAhead]);
            __builtin_prefetch(&worksLeft[id]);
            __builtin_prefetch(&followers.m_begin[id]);
        }
        if (taken + kAhead < order.size()) {
            const std::uint32_t id = names.nameId(order[taken + kAhead]);
            __builtin_prefetch(followers.m_works.data() + followers.m_begin[id]);
        }
        if (taken + kAhead / 2 < order.size()) {
            const std::uint32_t id = names.nameId(order[taken + kAhead / 2]);
            for (std::uint32_t k = followers.m_begin[id]; k < followers.m_begin[id + 1]; ++k)
                __builtin_prefetch(&namesLeft[followers.m_works[k]]);
        }
        const std::uint32_t id = names.nameId(order[taken]);
        if (--worksLeft[id] != 0)
            continue;
        for (std::uint32_t k = followers.m_begin[id]; k < followers.m_begin[id + 1]; ++k) {
            const std::uint32_t follower = followers.m_works[k];
            if (--namesLeft[follower] == 0)
                order.push_back(follower);
        }
    }
    if (order.size() < count) {
        // The works never taken are those from which following names leads into a
        // loop; the first of them in list order reports it.
        for (std::uint32_t pos = 0; pos < count; ++pos) {
            if (namesLeft[pos] != 0) {
                result.m_loopFrom = pos;
                break;
            }
        }
        order.clear();
    }
    return result;
}

} // namespace korimo

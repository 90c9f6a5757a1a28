#include "core/analysis/node_layout.h"

#include "core/analysis/day_arithmetic.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace korimo {

namespace {

constexpr std::uint32_t kNone = CWorkNameIndex::kNone;
constexpr std::int64_t kMaxRows = std::numeric_limits<std::int32_t>::max();

// Works sharing a name share their children, so spans can grow faster than the
// number of works; sums stop at the largest stored value.
std::int64_t addRows(std::int64_t a, std::int64_t b)
{
    return std::min(a + b, kMaxRows);
}

// Orders signed 32-bit values as unsigned ones.
std::uint64_t biased(std::int32_t value)
{
    return static_cast<std::uint32_t>(value) ^ 0x80000000u;
}

std::uint64_t finishKey(std::int32_t earlyFinish, std::int32_t duration)
{
    return biased(earlyFinish) << 32 | biased(duration);
}

// Least significant digit first, a byte a pass: stable, so works listed in position
// order stay in position order among equal keys. A byte that all keys share costs no
// pass, which is the usual case for most bytes of the finish and the duration. The
// counts of every byte come from one read of the keys: a pass only reorders.
void sortStableByKey(std::vector<CNodeLayout::FinishKey> &items)
{
    if (items.empty())
        return;
    constexpr int kBytes = 8;
    std::array<std::array<std::size_t, 256>, kBytes> starts{};
    for (const auto &item : items) {
        for (int b = 0; b < kBytes; ++b)
            ++starts[static_cast<std::size_t>(b)][(item.m_nKey >> (8 * b)) & 0xFF];
    }
    std::vector<CNodeLayout::FinishKey> spare;
    for (int b = 0; b < kBytes; ++b) {
        auto &counts = starts[static_cast<std::size_t>(b)];
        const int shift = 8 * b;
        auto digit = [shift](const CNodeLayout::FinishKey &item) {
            return static_cast<std::size_t>((item.m_nKey >> shift) & 0xFF);
        };
        if (counts[digit(items.front())] == items.size())
            continue;
        std::size_t sum = 0;
        for (std::size_t &start : counts)
            sum += std::exchange(start, sum);
        spare.resize(items.size());
        for (const auto &item : items)
            spare[counts[digit(item)]++] = item;
        items.swap(spare);
    }
}

// Within each run of items that same(a, b) holds between neighbours, orders the items by
// secondary(position). Runs are short and usually in order already.
template <typename Same, typename Secondary>
void sortRuns(std::vector<CNodeLayout::FinishKey> &items, Same same, Secondary secondary)
{
    const auto bySecondary = [&secondary](const CNodeLayout::FinishKey &a,
                                          const CNodeLayout::FinishKey &b) {
        return secondary(a.m_nPos) < secondary(b.m_nPos);
    };
    for (std::size_t begin = 0; begin < items.size();) {
        std::size_t end = begin + 1;
        while (end < items.size() && same(items[end - 1], items[end]))
            ++end;
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = items.begin() + static_cast<std::ptrdiff_t>(end);
        if (end - begin > 1 && !std::is_sorted(first, last, bySecondary))
            std::sort(first, last, bySecondary);
        begin = end;
    }
}

} // namespace

CNodeLayout::CNodeLayout(const CRankedNetwork &network, const WorkTimes &times)
    : m_network(network), m_times(times), m_parent(network.size(), kNone)
{
    for (std::uint32_t r = 0; r < network.size(); ++r) {
        const std::uint32_t pred = times.m_finalPred[r];
        if (pred != kNone && network.nameId(pred) != network.emptyName())
            m_parent[r] = network.nameId(pred);
    }
}

void CNodeLayout::numberEndNodes()
{
    const auto count = static_cast<std::uint32_t>(m_parent.size());
    m_byFinish.resize(count);
    for (std::uint32_t r = 0; r < count; ++r)
        m_byFinish[r] = {finishKey(m_times.m_earlyFinish[r], m_times.m_duration[r]), r};
    sortStableByKey(m_byFinish);
    sortRuns(
        m_byFinish, [](const FinishKey &a, const FinishKey &b) { return a.m_nKey == b.m_nKey; },
        [this](std::uint32_t r) { return m_network.listPos(r); });
    m_endNode.resize(count);
    for (std::uint32_t k = 0; k < count; ++k)
        m_endNode[m_byFinish[k].m_nPos] = SaturateDay(std::int64_t{k} + 2);
}

void CNodeLayout::computeRowSpans()
{
    // Every child names its parent, so falling ranks meet all children of a name before
    // any work bearing it. Spans belong to names: all works of a name have the children
    // that hang from that name.
    std::vector<std::int64_t> childRows(m_parent.size(), 0);
    m_rowSpan.resize(m_parent.size());
    for (std::uint32_t r = static_cast<std::uint32_t>(m_parent.size()); r-- > 0;) {
        const std::int64_t rows = std::max<std::int64_t>(childRows[m_network.nameId(r)], 1);
        m_rowSpan[r] = static_cast<std::int32_t>(rows);
        if (const std::uint32_t parent = parentOf(r); parent != kNone)
            childRows[parent] = addRows(childRows[parent], rows);
    }
}

void CNodeLayout::computeRows()
{
    const auto count = static_cast<std::uint32_t>(m_parent.size());
    // Visiting the list in order places each work, after its parent chain, when the
    // first work of its subtree comes up: siblings of one block are placed in the
    // order of the first list position in their subtrees.
    std::vector<std::uint32_t> placedAt(count);
    for (std::uint32_t r = 0; r < count; ++r)
        placedAt[r] = m_network.listPos(r);
    for (std::uint32_t r = count; r-- > 0;) {
        if (const std::uint32_t parent = parentOf(r); parent != kNone)
            placedAt[parent] = std::min(placedAt[parent], placedAt[r]);
    }

    // Siblings by earliest finish and duration: a stable bucket pass by parent over the
    // end-node order (works without a parent share the last bucket), then the blocks of
    // equal earliest finish and duration in placing order.
    std::vector<std::uint32_t> bucketBegin(std::size_t{count} + 2, 0);
    auto bucketOf = [&](std::uint32_t r) {
        const std::uint32_t parent = parentOf(r);
        return parent == kNone ? count : parent;
    };
    for (std::uint32_t r = 0; r < count; ++r)
        ++bucketBegin[std::size_t{bucketOf(r)} + 1];
    for (std::size_t b = 1; b < bucketBegin.size(); ++b)
        bucketBegin[b] += bucketBegin[b - 1];
    std::vector<FinishKey> siblings(count);
    for (const FinishKey &item : m_byFinish)
        siblings[bucketBegin[bucketOf(item.m_nPos)]++] = item;
    // The end-node order has served its last use; released, it makes room for the
    // offsets below rather than adding to the peak.
    bucketBegin = {};
    m_byFinish = {};
    sortRuns(
        siblings,
        [&](const FinishKey &a, const FinishKey &b) {
            return a.m_nKey == b.m_nKey && bucketOf(a.m_nPos) == bucketOf(b.m_nPos);
        },
        [&placedAt](std::uint32_t r) { return placedAt[r]; });

    // A work's row lies below its parent's by the rows of the siblings before it; the
    // placing order has served its use and its room holds these offsets.
    std::vector<std::uint32_t> &offset = placedAt;
    std::int64_t rowsSoFar = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t r = siblings[k].m_nPos;
        if (k == 0 || bucketOf(siblings[k - 1].m_nPos) != bucketOf(r))
            rowsSoFar = 0;
        offset[r] = static_cast<std::uint32_t>(rowsSoFar);
        rowsSoFar = addRows(rowsSoFar, m_rowSpan[r]);
    }
    siblings = {};

    m_row.resize(count);
    for (std::uint32_t r = 0; r < count; ++r) {
        const std::uint32_t parent = parentOf(r);
        const std::int64_t base = parent == kNone ? 0 : m_row[parent];
        m_row[r] = static_cast<std::int32_t>(addRows(base, std::int64_t{offset[r]}));
    }
}

void CNodeLayout::store(std::uint32_t pos, CGongZuo &work) const
{
    work.m_nEndNode = m_endNode[pos];
    work.m_nRowSpan = m_rowSpan[pos];
    work.m_nRow = m_row[pos];
    const std::uint32_t parent = parentOf(pos);
    work.m_nStartNode = parent == kNone ? 1 : m_endNode[parent];
    work.m_nStartRow = parent == kNone ? 0 : m_row[parent];
}

} // namespace korimo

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

} // namespace

CNodeLayout::CNodeLayout(const CWorkNameIndex &names, const WorkTimes &times,
                         std::span<const std::uint32_t> order)
    : m_names(names), m_times(times), m_order(order), m_parent(names.size(), kNone)
{
    for (std::uint32_t pos = 0; pos < names.size(); ++pos) {
        const std::uint32_t pred = times.m_finalPred[pos];
        if (pred != kNone && !names.nameOf(pred).empty())
            m_parent[pos] = names.nameId(pred);
    }
}

void CNodeLayout::numberEndNodes()
{
    const auto count = static_cast<std::uint32_t>(m_parent.size());
    m_byFinish.resize(count);
    for (std::uint32_t pos = 0; pos < count; ++pos)
        m_byFinish[pos] = {finishKey(m_times.m_earlyFinish[pos], m_times.m_duration[pos]), pos};
    sortStableByKey(m_byFinish);
    m_endNode.resize(count);
    for (std::uint32_t k = 0; k < count; ++k)
        m_endNode[m_byFinish[k].m_nPos] = SaturateDay(std::int64_t{k} + 2);
}

void CNodeLayout::computeRowSpans()
{
    // Every child names its parent, so the reverse order meets all children of a name
    // before any work bearing it. Spans belong to names: all works of a name have the
    // children that hang from that name.
    std::vector<std::int64_t> childRows(m_parent.size(), 0);
    m_rowSpan.resize(m_parent.size());
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        const std::int64_t rows = std::max<std::int64_t>(childRows[m_names.nameId(*it)], 1);
        m_rowSpan[*it] = static_cast<std::int32_t>(rows);
        if (const std::uint32_t parent = parentOf(*it); parent != kNone)
            childRows[parent] = addRows(childRows[parent], rows);
    }
}

void CNodeLayout::computeRows()
{
    const auto count = static_cast<std::uint32_t>(m_parent.size());
    // Siblings by earliest finish and duration: a stable bucket pass by parent over the
    // end-node order (works without a parent share the last bucket).
    std::vector<std::uint32_t> bucketBegin(std::size_t{count} + 2, 0);
    auto bucketOf = [&](std::uint32_t pos) {
        const std::uint32_t parent = parentOf(pos);
        return parent == kNone ? count : parent;
    };
    for (std::uint32_t pos = 0; pos < count; ++pos)
        ++bucketBegin[std::size_t{bucketOf(pos)} + 1];
    for (std::size_t b = 1; b < bucketBegin.size(); ++b)
        bucketBegin[b] += bucketBegin[b - 1];
    std::vector<FinishKey> siblings(count);
    for (const FinishKey &item : m_byFinish)
        siblings[bucketBegin[bucketOf(item.m_nPos)]++] = item;
    // The end-node order has served its last use; released, it makes room for the
    // blocks below rather than adding to the peak.
    bucketBegin = {};
    m_byFinish = {};

    // A block is a run of siblings with equal earliest finish and duration. Each block
    // knows the rows of the siblings before it and gathers the rows of its members as
    // they are placed.
    std::vector<std::uint32_t> blockOf(count);
    std::vector<std::int32_t> rowsBefore;
    std::vector<std::int32_t> rowsPlaced;
    rowsBefore.reserve(count);
    rowsPlaced.reserve(count);
    std::int64_t rowsSoFar = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t pos = siblings[k].m_nPos;
        const bool newGroup = k == 0 || bucketOf(siblings[k - 1].m_nPos) != bucketOf(pos);
        if (newGroup)
            rowsSoFar = 0;
        if (newGroup || siblings[k - 1].m_nKey != siblings[k].m_nKey) {
            rowsBefore.push_back(static_cast<std::int32_t>(rowsSoFar));
            rowsPlaced.push_back(0);
        }
        blockOf[pos] = static_cast<std::uint32_t>(rowsBefore.size() - 1);
        rowsSoFar = addRows(rowsSoFar, m_rowSpan[pos]);
    }
    siblings = {};

    // Works are placed in the list's visiting order, each after its parent chain.
    m_row.resize(count);
    std::vector<bool> placed(count, false);
    std::vector<std::uint32_t> chain;
    for (std::uint32_t first = 0; first < count; ++first) {
        for (std::uint32_t pos = first; pos != kNone && !placed[pos]; pos = parentOf(pos))
            chain.push_back(pos);
        for (; !chain.empty(); chain.pop_back()) {
            const std::uint32_t pos = chain.back();
            const std::uint32_t parent = parentOf(pos);
            const std::int64_t base = parent == kNone ? 0 : m_row[parent];
            const std::uint32_t block = blockOf[pos];
            m_row[pos] = static_cast<std::int32_t>(
                addRows(base, addRows(rowsBefore[block], rowsPlaced[block])));
            rowsPlaced[block] =
                static_cast<std::int32_t>(addRows(rowsPlaced[block], m_rowSpan[pos]));
            placed[pos] = true;
        }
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

#include "core/analysis/node_layout.h"

#include "core/analysis/day_arithmetic.h"

#include <algorithm>
#include <limits>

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

std::uint64_t finishKey(const CGongZuo &work)
{
    return biased(work.m_nEarlyFinish) << 32 | biased(work.m_nDuration);
}

} // namespace

CNodeLayout::CNodeLayout(WorkList &works, const CWorkNameIndex &names, std::span<const std::uint32_t> finalPred,
                         std::span<const std::uint32_t> order)
    : m_works(works)
    , m_names(names)
    , m_order(order)
    , m_parent(names.size(), kNone)
{
    for (std::uint32_t pos = 0; pos < names.size(); ++pos) {
        const std::uint32_t pred = finalPred[pos];
        if (pred != kNone && !works[pred].m_strName.empty())
            m_parent[pos] = names.nameId(pred);
    }
}

void CNodeLayout::numberEndNodes()
{
    struct Keyed
    {
        std::uint64_t m_nKey;
        std::uint32_t m_nPos;
    };
    const auto count = static_cast<std::uint32_t>(m_parent.size());
    std::vector<Keyed> keyed(count);
    for (std::uint32_t pos = 0; pos < count; ++pos)
        keyed[pos] = {finishKey(m_works[pos]), pos};
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return a.m_nKey != b.m_nKey ? a.m_nKey < b.m_nKey : a.m_nPos < b.m_nPos;
    });
    m_byFinish.resize(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        m_byFinish[k] = keyed[k].m_nPos;
        m_works[keyed[k].m_nPos].m_nEndNode = saturateDay(std::int64_t{k} + 2);
    }
}

void CNodeLayout::computeRowSpans()
{
    // Every child names its parent, so the reverse order meets all children of a name
    // before any work bearing it.
    std::vector<std::int64_t> childRows(m_parent.size(), 0);
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        const std::int64_t rows = std::max<std::int64_t>(childRows[m_names.nameId(*it)], 1);
        m_works[*it].m_nRowSpan = static_cast<std::int32_t>(rows);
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
    std::vector<std::uint32_t> siblings(count);
    for (std::uint32_t pos : m_byFinish)
        siblings[bucketBegin[bucketOf(pos)]++] = pos;
    bucketBegin = {};

    // A block is a run of siblings with equal earliest finish and duration. Each block
    // knows the rows of the siblings before it and gathers the rows of its members as
    // they are placed.
    std::vector<std::uint32_t> blockOf(count);
    std::vector<std::int64_t> rowsBefore;
    std::vector<std::int64_t> rowsPlaced;
    std::int64_t rowsSoFar = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t pos = siblings[k];
        const bool newGroup = k == 0 || bucketOf(siblings[k - 1]) != bucketOf(pos);
        if (newGroup)
            rowsSoFar = 0;
        if (newGroup || finishKey(m_works[siblings[k - 1]]) != finishKey(m_works[pos])) {
            rowsBefore.push_back(rowsSoFar);
            rowsPlaced.push_back(0);
        }
        blockOf[pos] = static_cast<std::uint32_t>(rowsBefore.size() - 1);
        rowsSoFar = addRows(rowsSoFar, m_works[pos].m_nRowSpan);
    }
    siblings = {};

    // Works are placed in the list's visiting order, each after its parent chain.
    std::vector<bool> placed(count, false);
    std::vector<std::uint32_t> chain;
    for (std::uint32_t first = 0; first < count; ++first) {
        for (std::uint32_t pos = first; pos != kNone && !placed[pos]; pos = parentOf(pos))
            chain.push_back(pos);
        for (; !chain.empty(); chain.pop_back()) {
            const std::uint32_t pos = chain.back();
            const std::uint32_t parent = parentOf(pos);
            const std::int64_t base = parent == kNone ? 0 : m_works[parent].m_nRow;
            const std::uint32_t block = blockOf[pos];
            CGongZuo &work = m_works[pos];
            work.m_nRow = static_cast<std::int32_t>(addRows(base, addRows(rowsBefore[block], rowsPlaced[block])));
            rowsPlaced[block] = addRows(rowsPlaced[block], work.m_nRowSpan);
            placed[pos] = true;
        }
    }
}

void CNodeLayout::computeStartNodes()
{
    for (std::uint32_t pos = 0; pos < m_parent.size(); ++pos) {
        CGongZuo &work = m_works[pos];
        const std::uint32_t parent = parentOf(pos);
        if (parent == kNone) {
            work.m_nStartNode = 1;
            work.m_nStartRow = 0;
        } else {
            work.m_nStartNode = m_works[parent].m_nEndNode;
            work.m_nStartRow = m_works[parent].m_nRow;
        }
    }
}

#include "core/drawing/box_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace korimo {

namespace {

// The midpoint of two edges, floored, moved into the unsigned range in order.
std::uint32_t halfSum(std::int32_t a, std::int32_t b)
{
    const std::int64_t half = (std::int64_t{a} + b) >> 1; // within the 32-bit range
    return static_cast<std::uint32_t>(half - std::numeric_limits<std::int32_t>::min());
}

std::uint32_t halfCentreX(const CIndexBox &box)
{
    return halfSum(box.left, box.right);
}

std::uint32_t halfCentreY(const CIndexBox &box)
{
    return halfSum(box.top, box.bottom);
}

// A box with its position in the list, its slice and the key it is being sorted by,
// so that the sorts move boxes through memory in order instead of looking them up at
// random.
struct CKeyedBox
{
    std::uint32_t key;
    std::uint32_t slice;
    std::uint32_t ordinal;
    CIndexBox box;
};

// One counting pass: moves the boxes into the order of digit (below buckets), keeping
// the order of equal digits.
template <class Digit>
void countingPass(std::vector<CKeyedBox> &keyed, std::vector<CKeyedBox> &moved, std::size_t buckets,
                  const Digit &digit)
{
    std::vector<std::size_t> next(buckets, 0);
    for (const CKeyedBox &item : keyed)
        ++next[digit(item)];
    std::size_t at = 0;
    for (std::size_t &slot : next)
        at += std::exchange(slot, at);
    for (const CKeyedBox &item : keyed)
        moved[next[digit(item)]++] = item;
    keyed.swap(moved);
}

// Sorts by key, keeping the order of equal keys: a pass per byte (few enough places
// to write to at once for the caches), linear in the boxes.
void sortByKey(std::vector<CKeyedBox> &keyed, std::vector<CKeyedBox> &moved)
{
    for (const int shift : {0, 8, 16, 24})
        countingPass(keyed, moved, 256,
                     [shift](const CKeyedBox &item) { return (item.key >> shift) & 0xFF; });
}

CIndexBox Union(const CIndexBox &a, const CIndexBox &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// One box per run of fanout boxes.
std::vector<CIndexBox> Parents(const std::vector<CIndexBox> &children, std::size_t fanout)
{
    std::vector<CIndexBox> parents;
    parents.reserve((children.size() + fanout - 1) / fanout);
    for (std::size_t begin = 0; begin < children.size(); begin += fanout) {
        CIndexBox box = children[begin];
        const std::size_t end = std::min(begin + fanout, children.size());
        for (std::size_t i = begin + 1; i < end; ++i)
            box = Union(box, children[i]);
        parents.push_back(box);
    }
    return parents;
}

} // namespace

CBoxTree::CBoxTree(std::vector<CIndexBox> boxes, BoxSearch search) : m_items(std::move(boxes))
{
    if (search == BoxSearch::Tree)
        Pack();
}

void CBoxTree::Pack()
{
    if (Packed() || m_items.empty())
        return;
    const std::vector<CIndexBox> boxes = std::move(m_items);
    m_items.clear();
    // Sort-tile packing: slices of about sqrt(runs) runs side by side, each slice
    // ordered from top to bottom, so a run holds boxes that lie close together. The
    // order among equal centres only shapes the tree, never what a query finds.
    std::vector<CKeyedBox> keyed(boxes.size());
    std::vector<CKeyedBox> moved(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        keyed[i] = {halfCentreX(boxes[i]), 0, static_cast<std::uint32_t>(i), boxes[i]};
    sortByKey(keyed, moved);
    const std::size_t runs = (boxes.size() + kFanout - 1) / kFanout;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(runs))));
    const std::size_t sliceSize = kFanout * ((runs + slices - 1) / slices);
    // Then by height, and last by slice: each slice keeps its boxes, from top to bottom.
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        keyed[i].slice = static_cast<std::uint32_t>(i / sliceSize);
        keyed[i].key = halfCentreY(keyed[i].box);
    }
    sortByKey(keyed, moved);
    countingPass(keyed, moved, (keyed.size() + sliceSize - 1) / sliceSize,
                 [](const CKeyedBox &item) { return item.slice; });
    m_ordinals.reserve(boxes.size());
    m_items.reserve(boxes.size());
    for (const CKeyedBox &item : keyed) {
        m_ordinals.push_back(item.ordinal);
        m_items.push_back(item.box);
    }
    m_levels.push_back(Parents(m_items, kFanout));
    while (m_levels.back().size() > kFanout)
        m_levels.push_back(Parents(m_levels.back(), kFanout));
}

} // namespace korimo

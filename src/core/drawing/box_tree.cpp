#include "core/drawing/box_tree.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace korimo {

namespace {

std::int64_t centreX(const CIndexBox &box)
{
    return std::int64_t{box.left} + box.right;
}

std::int64_t centreY(const CIndexBox &box)
{
    return std::int64_t{box.top} + box.bottom;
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

CBoxTree::CBoxTree(std::vector<CIndexBox> boxes, BoxSearch search)
{
    if (search == BoxSearch::Scan || boxes.empty()) {
        m_items = std::move(boxes);
        return;
    }
    m_ordinals.resize(boxes.size());
    std::iota(m_ordinals.begin(), m_ordinals.end(), std::uint32_t{0});
    // Sort-tile packing: slices of about sqrt(runs) runs side by side, each slice
    // ordered from top to bottom, so a run holds boxes that lie close together.
    const auto byX = [&](std::uint32_t a, std::uint32_t b) {
        return centreX(boxes[a]) < centreX(boxes[b]);
    };
    const auto byY = [&](std::uint32_t a, std::uint32_t b) {
        return centreY(boxes[a]) < centreY(boxes[b]);
    };
    std::sort(m_ordinals.begin(), m_ordinals.end(), byX);
    const std::size_t runs = (boxes.size() + kFanout - 1) / kFanout;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(runs))));
    const std::size_t sliceSize = kFanout * ((runs + slices - 1) / slices);
    for (std::size_t begin = 0; begin < m_ordinals.size(); begin += sliceSize) {
        const auto from = m_ordinals.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto to = m_ordinals.begin() +
                        static_cast<std::ptrdiff_t>(std::min(begin + sliceSize, m_ordinals.size()));
        std::sort(from, to, byY);
    }
    m_items.reserve(boxes.size());
    for (const std::uint32_t ordinal : m_ordinals)
        m_items.push_back(boxes[ordinal]);
    m_levels.push_back(Parents(m_items, kFanout));
    while (m_levels.back().size() > kFanout)
        m_levels.push_back(Parents(m_levels.back(), kFanout));
}

} // namespace korimo

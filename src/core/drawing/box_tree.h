#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korimo {

// An axis-aligned box in whatever units the owner of a tree chooses, edges included.
struct CIndexBox
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A tree over a fixed list of boxes, packed once (sorted into vertical slices, each
// slice by height, runs of kFanout under one parent), so that a window finds the
// few boxes it meets without looking at the others. Boxes may be of any size and
// overlap freely. Packing costs more than one look at every box, so a list that is
// queried once stays a plain list.
enum class BoxSearch { Scan, Tree };

class CBoxTree
{
public:
    CBoxTree() = default;
    // Item i is the box at position i.
    CBoxTree(std::vector<CIndexBox> boxes, BoxSearch search);

    std::size_t Size() const { return m_items.size(); }
    // Whether the boxes are packed into a tree; a list made with Scan packs itself
    // when it comes to serve many windows after all.
    bool Packed() const { return !m_levels.empty(); }
    void Pack();

    // The positions of the items whose boxes pass meets, ascending. meets must fail for
    // every box inside a box it fails for: a parent's box holds its children's, and a
    // branch it fails is skipped whole.
    template <class Meets> void Query(const Meets &meets, std::vector<std::uint32_t> &out) const;

private:
    static constexpr std::size_t kFanout = 16;

    std::vector<CIndexBox> m_items;               // in packed order
    std::vector<std::uint32_t> m_ordinals;        // each packed item's position in the list
    std::vector<std::vector<CIndexBox>> m_levels; // [0] holds a box per run of items
};

template <class Meets>
void CBoxTree::Query(const Meets &meets, std::vector<std::uint32_t> &out) const
{
    const std::size_t first = out.size();
    if (m_levels.empty()) {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (meets(m_items[i]))
                out.push_back(static_cast<std::uint32_t>(i));
        }
        return;
    }
    struct Branch
    {
        std::size_t level;
        std::size_t index;
    };
    std::vector<Branch> pending;
    const std::size_t top = m_levels.size() - 1;
    for (std::size_t i = m_levels[top].size(); i-- > 0;)
        pending.push_back({top, i});
    while (!pending.empty()) {
        const Branch branch = pending.back();
        pending.pop_back();
        if (!meets(m_levels[branch.level][branch.index]))
            continue;
        const std::size_t begin = branch.index * kFanout;
        if (branch.level == 0) {
            const std::size_t end = std::min(begin + kFanout, m_items.size());
            for (std::size_t i = begin; i < end; ++i) {
                if (meets(m_items[i]))
                    out.push_back(m_ordinals[i]);
            }
            continue;
        }
        const std::size_t end = std::min(begin + kFanout, m_levels[branch.level - 1].size());
        for (std::size_t i = end; i-- > begin;)
            pending.push_back({branch.level - 1, i});
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

} // namespace korimo

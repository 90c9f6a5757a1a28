#pragma once

#include "core/drawing/box_tree.h"
#include "core/drawing/canvas.h"
#include "core/drawing/network_metrics.h"
#include "core/drawing/page_geometry.h"
#include "core/model/view_settings.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korimo {

class CKorimoDoc;
class WorkList;

inline constexpr CPen kCriticalArrowPen{PenStyle::Solid, 40, {255, 0, 0}};
inline constexpr CPen kDummyArrowPen{PenStyle::Dot, 0, kBlack};
inline constexpr CColor kNetworkLabelColor{0, 128, 0};

// The part of the network one sheet or window shows: x in network units, rows.
struct NetworkWindow
{
    std::int64_t m_nLeft;
    std::int64_t m_nRight;
    std::int64_t m_nFirstRow;
    std::int64_t m_nLastRow;
};

// What the network drawing needs of a state of the works, found once: the works each
// work draws a dummy arrow from, and where each work with its dummy arrows reaches,
// in days and rows, so that a window finds the works it shows without walking all.
class CNetworkIndex
{
public:
    // A tree to search by when the index serves many windows; a list otherwise.
    CNetworkIndex(const WorkList &works, BoxSearch search);

    std::size_t WorkCount() const { return m_dummyStart.size() - 1; }
    // Positions in the list of the works a work draws dummy arrows from, in the order
    // of its predecessor text: every named one that exists (the first of that name)
    // except the final one, whose arrow is the work's own start node.
    std::span<const std::uint32_t> DummyPredecessors(std::size_t work) const;
    // The works whose drawing (nodes, arrow, dummy arrows and labels) can meet the
    // window at scale units per day, in list order.
    std::vector<std::uint32_t> WorksMeeting(int scale, const NetworkWindow &window) const;
    // Takes the days and rows of works that changed nothing else (names, predecessor
    // texts, their number): the dummy arrows stay, only where each work reaches is
    // found again, without resolving any name, as a list (PackTree packs it).
    void Relocate(const WorkList &works);
    // Packs the reaches into a tree, for an index that comes to serve many windows.
    void PackTree() { m_reach.Pack(); }

private:
    BoxSearch m_search;
    std::vector<std::uint32_t> m_dummyStart; // per work, then one past the last
    std::vector<std::uint32_t> m_dummies;
    CBoxTree m_reach; // days across, rows down
};

// The time-scaled double-code network, display mode 1: title block, time ruler, then
// per work in list order its dummy arrows, arrow (with the start delay's zigzag),
// start and end nodes, name and duration, at the positions the analysis stored.
// Call with the origin at the drawable area's corner and the drawing font selected;
// the origin is left at the network's day 0, row 0. On a sheet of several only the
// works that reach the sheet are drawn, clipped to its body. An index of the works
// as they are now saves finding them again; without one (or with one of another
// number of works) the drawing makes its own.
struct SheetView;
void DrawDoubleCodeChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                         const ViewSettings &settings, int scale, const SheetView *sheet = nullptr,
                         const CNetworkIndex *index = nullptr);

} // namespace korimo

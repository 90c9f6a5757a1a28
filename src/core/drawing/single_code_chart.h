#pragma once

#include "core/drawing/box_tree.h"
#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"
#include "core/drawing/sheet_layout.h"
#include "core/model/korimo_doc.h"
#include "core/model/view_settings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korimo {

// The single-code (activity-on-node) chart, display mode 2. Every analysed work is a
// box of six cells hanging one column right of its final predecessor, the work whose
// end node number is its start node number; roots are the works starting at node 1.
//
// Call with the origin at the top-left corner of the drawable area and the drawing
// font selected. Draws the title block, the box key at the lower left, then puts the
// chart's (0, 0) 100 right of and 600 below that corner and draws the boxes; the
// origin is left there.
// Each work is drawn at most once, so node numbers that form a cycle (a crafted or
// hand-edited file) cannot make the descent run forever.
// With "显示全部紧前关系" set, every other resolved predecessor is linked too, by a
// thin dotted connector. On a sheet of several only what the sheet shows is drawn,
// clipped to its body and moved by its shift and first row.
// An index of the works as they are now saves placing the boxes again; without one
// (or with one of another number of works) the drawing makes its own.
class CSingleCodeIndex;
void DrawSingleCodeChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                         const ViewSettings &settings = {}, const SheetView *sheet = nullptr,
                         const CSingleCodeIndex *index = nullptr);

inline constexpr std::size_t kNoPredecessor = static_cast<std::size_t>(-1);

// One box of the chart: the work's position in the list, its column, and the work
// its connector comes from (kNoPredecessor for a root), in drawing order.
struct SingleCodePlacement
{
    std::size_t m_nWork = 0;
    std::int64_t m_nColumn = 0;
    std::size_t m_nPredecessor = kNoPredecessor;
};
std::vector<SingleCodePlacement> PlaceSingleCodeBoxes(const WorkList &works);

// The boxes of a state of the works placed once, with the dotted links of the other
// predecessors, and where each box with its connector and each link reaches in chart
// units, so that a window finds what it shows without walking every work.
class CSingleCodeIndex
{
public:
    // Trees to search by when the index serves many windows; lists otherwise. The
    // dotted links are found only when asked for: it takes a name look-up for each
    // predecessor of every work.
    CSingleCodeIndex(const WorkList &works, BoxSearch search, bool withLinks);

    // A dotted link from the box of one work to that of another, by list position.
    struct Link
    {
        std::uint32_t m_nFrom;
        std::uint32_t m_nTo;
    };

    std::size_t WorkCount() const { return m_nWorks; }
    bool HasLinks() const { return m_bLinks; }
    const std::vector<SingleCodePlacement> &Placements() const { return m_placements; }
    // In the order of the works they lead into, each work's in its predecessor text.
    const std::vector<Link> &Links() const { return m_links; }
    // The column of a placed work's box; known when the index has its links.
    std::int64_t ColumnOf(std::size_t work) const { return m_columns[work]; }

    // Positions into Placements() whose box or connector meets the box (chart units,
    // edges included), and into Links() of the links that meet it; ascending.
    std::vector<std::uint32_t> PlacementsMeeting(const CIndexBox &area) const;
    std::vector<std::uint32_t> LinksMeeting(const CIndexBox &area) const;

private:
    std::size_t m_nWorks = 0;
    bool m_bLinks = false;
    std::vector<SingleCodePlacement> m_placements;
    std::vector<std::int64_t> m_columns;
    std::vector<Link> m_links;
    CBoxTree m_placementReach;
    CBoxTree m_linkReach;
};

// The pen of the arrow into a critical work.
inline constexpr CPen kCriticalConnectorPen{PenStyle::Solid, 40, CColor{255, 0, 0}};

} // namespace korimo

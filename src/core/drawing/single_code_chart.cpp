/*
 * Draws the activity-on-node chart and decides where its boxes go. The works are first turned into
 * placements by a descent from node 1, and CSingleCodeIndex keeps these with their reach in chart
 * units, so that a window can be answered without testing the works one by one.
 * DrawSingleCodeChart draws the title block and key, sets clip and origin, works out the window,
 * takes the caller's index or builds its own, and draws boxes with connectors before the dotted
 * links. Placements, reach boxes and links refer to one another by position, so their order must
 * not change once built.
 */
#include "core/drawing/single_code_chart.h"

#include "core/analysis/predecessor_graph.h"
#include "core/analysis/work_name_index.h"
#include "core/drawing/draw.h"
#include "core/drawing/logical_coord.h"
#include "core/drawing/title_block.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korimo {

namespace {

// Chart units. A box 1200 wide in a pitch of 1800 leaves 600 between columns for the connectors; a
// box is twice kHalfHeight, 1000, in a pitch of 1500, which leaves 500 between rows.
constexpr int kColumnPitch = 1800;
constexpr int kRowPitch = 1500;
constexpr int kBoxWidth = 1200;
constexpr int kHalfHeight = 500;
constexpr int kCellHeight = 250;
constexpr int kChartLeft = 100; // the chart's (0, 0) in the drawable area
// Boxes are centred on their row's line, so row 0 reaches up to y = -500; the 600 leaves 100 units
// free above it.
constexpr int kChartTop = 600;

// hd is the height of the drawable area, and the key hangs from its bottom edge, ending 1100 above
// it. Its cells must keep the order of those in DrawBox, since the key is what explains them.
void DrawBoxKey(CCanvas &dc, const CDraw &draw, int hd)
{
    constexpr int kLeft = 100;
    constexpr int kMiddle = 1700;
    constexpr int kRight = 3300;
    draw.DrawFrame(dc, kLeft, hd - 2100, kRight, hd - 1100);
    draw.DrawLine(dc, kLeft, hd - 1850, kRight, hd - 1850);
    draw.DrawLine(dc, kLeft, hd - 1600, kRight, hd - 1600);
    draw.DrawLine(dc, kLeft, hd - 1350, kRight, hd - 1350);
    draw.DrawLine(dc, kMiddle, hd - 1600, kMiddle, hd - 1100);
    dc.DrawText("工作名称", {kLeft, hd - 2100, kRight, hd - 1850}, kTextCell);
    dc.DrawText("持续时间", {kLeft, hd - 1850, kRight, hd - 1600}, kTextCell);
    dc.DrawText("最早开始时间", {kLeft, hd - 1600, kMiddle, hd - 1350}, kTextCell);
    dc.DrawText("最早结束时间", {kMiddle, hd - 1600, kRight, hd - 1350}, kTextCell);
    dc.DrawText("最迟开始时间", {kLeft, hd - 1350, kMiddle, hd - 1100}, kTextCell);
    dc.DrawText("最迟结束时间", {kMiddle, hd - 1350, kRight, hd - 1100}, kTextCell);
}

// A box's left edge and middle height.
struct BoxOrigin
{
    int x = 0;
    int y = 0;
};

// The product is formed in 64 bits and clamped afterwards, so a long chain or a large row number
// cannot overflow int on the way. Column 2, row 3 gives x = 3600 and y = 4500.
BoxOrigin BoxAt(std::int64_t column, std::int32_t row)
{
    return {ClampLogical(column * kColumnPitch), ClampLogical(std::int64_t{row} * kRowPitch)};
}

// Four bands of kCellHeight around the middle line at.y: name and duration across the full width
// above it, early and late dates in two halves below it. With y = 1500 the bands start at 1000,
// 1250, 1500 and 1750.
void DrawBox(CCanvas &dc, const CDraw &draw, const CGongZuo &work, BoxOrigin at)
{
    const int x = at.x;
    const int y = at.y;
    const int half = kBoxWidth / 2;
    draw.DrawFrame(dc, x, y - kHalfHeight, x + kBoxWidth, y + kHalfHeight);
    draw.DrawLine(dc, x, y - kCellHeight, x + kBoxWidth, y - kCellHeight);
    draw.DrawLine(dc, x, y, x + kBoxWidth, y);
    draw.DrawLine(dc, x, y + kCellHeight, x + kBoxWidth, y + kCellHeight);
    draw.DrawLine(dc, x + half, y, x + half, y + kHalfHeight);
    dc.DrawText(work.m_strName, {x, y - kHalfHeight, x + kBoxWidth, y - kCellHeight}, kTextCell);
    dc.DrawText(std::to_string(work.m_nDuration), {x, y - kCellHeight, x + kBoxWidth, y},
                kTextCell);
    dc.DrawText(std::to_string(work.m_nEarlyStart), {x, y, x + half, y + kCellHeight}, kTextCell);
    dc.DrawText(std::to_string(work.m_nEarlyFinish), {x + half, y, x + kBoxWidth, y + kCellHeight},
                kTextCell);
    dc.DrawText(std::to_string(work.m_nLateStart), {x, y + kCellHeight, x + half, y + kHalfHeight},
                kTextCell);
    dc.DrawText(std::to_string(work.m_nLateFinish),
                {x + half, y + kCellHeight, x + kBoxWidth, y + kHalfHeight}, kTextCell);
}

// The pen depends on the successor alone: an arrow into a critical work is drawn as critical
// whatever work it comes from.
void DrawConnectorInto(CCanvas &dc, const CDraw &draw, BoxOrigin from, const CGongZuo &successor,
                       BoxOrigin to)
{
    const int half = kBoxWidth / 2;
    if (successor.m_bCritical != 0) {
        const CPenScope critical(dc, kCriticalConnectorPen);
        draw.DrawConnector(dc, from.x + half, from.y, to.x + half, to.y);
    } else {
        draw.DrawConnector(dc, from.x + half, from.y, to.x + half, to.y);
    }
}

// Works by start node number, each group in list order, so a work's successors are
// found without walking the whole list for every box.
// Works placed already are skipped by pointers that jump over them (a union-find
// with path halving), so a group that many boxes lead into (every node 1, say) is
// not scanned again for each of them: the walk stays near linear.
class CSuccessorIndex
{
public:
    explicit CSuccessorIndex(const std::vector<const CGongZuo *> &works)
        : m_positionOf(works.size()), m_nextUnplaced(works.size() + 1)
    {
        for (std::size_t i = 0; i < works.size(); ++i)
            m_byStart.emplace_back(works[i]->m_nStartNode, i);
        // Pairs compare by node and then by list position, which is what keeps each group in list
        // order.
        std::sort(m_byStart.begin(), m_byStart.end());
        for (std::size_t position = 0; position < m_byStart.size(); ++position)
            m_positionOf[m_byStart[position].second] = position;
        // Every position starts as its own next free one. The extra last entry belongs to no work
        // and is never marked, so FirstUnplaced has a place to stop when all works after a
        // position are placed.
        for (std::size_t position = 0; position < m_nextUnplaced.size(); ++position)
            m_nextUnplaced[position] = position;
    }

    // Points just one position on, even if that one is placed too; FirstUnplaced follows the rest
    // of the chain.
    void MarkPlaced(std::size_t work)
    {
        m_nextUnplaced[m_positionOf[work]] = m_positionOf[work] + 1;
    }

    // The first position from position on whose work is not placed yet (the size of
    // the index when there is none).
    std::size_t FirstUnplaced(std::size_t position)
    {
        // With positions 0 and 1 of four marked, the pointers are 1, 2, 2, 3, 4. From 0 the loop
        // shortens the first pointer to 2 and stops there. The result may lie beyond the group the
        // search began in, so the caller has to limit it to the group's end.
        while (m_nextUnplaced[position] != position) {
            m_nextUnplaced[position] = m_nextUnplaced[m_nextUnplaced[position]];
            position = m_nextUnplaced[position];
        }
        return position;
    }

    // Positions into m_byStart of the works starting at node.
    std::pair<std::size_t, std::size_t> StartingAt(std::int32_t node) const
    {
        // A half-open range; a node at which no work starts gives two equal positions, so its
        // frame is finished at once.
        const auto range = std::equal_range(m_byStart.begin(), m_byStart.end(), node, ByNode{});
        return {static_cast<std::size_t>(range.first - m_byStart.begin()),
                static_cast<std::size_t>(range.second - m_byStart.begin())};
    }

    std::size_t WorkAt(std::size_t position) const { return m_byStart[position].second; }

private:
    // equal_range compares element with node and node with element, so both orders of arguments
    // are needed.
    struct ByNode
    {
        bool operator()(const std::pair<std::int32_t, std::size_t> &a, std::int32_t node) const
        {
            return a.first < node;
        }
        bool operator()(std::int32_t node, const std::pair<std::int32_t, std::size_t> &a) const
        {
            return node < a.first;
        }
    };

    std::vector<std::pair<std::int32_t, std::size_t>> m_byStart;
    std::vector<std::size_t> m_positionOf;
    std::vector<std::size_t> m_nextUnplaced;
};

// The pointers refer into works and hold only while that list is neither changed nor destroyed.
std::vector<const CGongZuo *> PointersTo(const WorkList &works)
{
    std::vector<const CGongZuo *> pointers;
    pointers.reserve(works.size());
    for (const CGongZuo &work : works)
        pointers.push_back(&work);
    return pointers;
}

// A work whose successors are still being visited. next only moves forward, and end is one past
// the last successor.
struct Frame
{
    std::size_t work;
    std::int64_t column; // the predecessor's column
    std::size_t next;    // position in the successor index
    std::size_t end;
};

// Depth first with an explicit stack: successors in list order, each one's whole
// subtree before the next, however deep the chain. Every work is placed at most
// once, in drawing order.
std::vector<SingleCodePlacement> PlaceBoxes(const std::vector<const CGongZuo *> &works)
{
    // For works A 1-2, B 2-3, C 2-4 and D 3-5 the order is A in column 0, B in 1, D in 2, then C
    // in 1. A work that several others lead into hangs from the one that reaches it first, and a
    // work that cannot be reached from node 1 gets no placement.
    CSuccessorIndex index(works);
    std::vector<bool> placed(works.size(), false);
    std::vector<SingleCodePlacement> placements;
    const auto frameOf = [&](std::size_t work, std::int64_t column) {
        const auto [begin, end] = index.StartingAt(works[work]->m_nEndNode);
        return Frame{work, column, begin, end};
    };
    for (std::size_t i = 0; i < works.size(); ++i) {
        // A work starting at node 1 may already be placed as a successor, when some work ends at
        // node 1; it is then not a root again.
        if (works[i]->m_nStartNode != 1 || placed[i])
            continue;
        placed[i] = true;
        index.MarkPlaced(i);
        placements.push_back({i, 0, kNoPredecessor});
        std::vector<Frame> stack{frameOf(i, 0)};
        while (!stack.empty()) {
            Frame &top = stack.back();
            top.next = std::min(index.FirstUnplaced(top.next), top.end);
            if (top.next == top.end) {
                stack.pop_back();
                continue;
            }
            const std::size_t successor = index.WorkAt(top.next++);
            // Marked before its own frame is pushed, so a cycle leading back to this work finds it
            // taken.
            placed[successor] = true;
            index.MarkPlaced(successor);
            // top is a reference into the stack, and the push_back below may move the stack's
            // storage, so everything needed from top is read before it.
            const std::int64_t column = top.column + 1;
            placements.push_back({successor, column, top.work});
            stack.push_back(frameOf(successor, column));
        }
    }
    return placements;
}

// The part of the chart a sheet shows, in chart coordinates; everything when the
// drawing is one page.
struct ChartWindow
{
    bool m_bAll = true;
    std::int64_t m_nLeft = 0;
    std::int64_t m_nRight = 0;
    std::int64_t m_nTop = 0;
    std::int64_t m_nBottom = 0;

    // Edges count as touching, as in Meets, so the index search and this test agree on a box that
    // just reaches the border.
    bool Touches(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const
    {
        return m_bAll ||
               (right >= m_nLeft && left <= m_nRight && bottom >= m_nTop && top <= m_nBottom);
    }

    // This window cut to the visible area, both in chart coordinates.
    ChartWindow Narrowed(const CRect &area) const
    {
        // The members run left, right, top, bottom here, while CIndexBox has left, top, right,
        // bottom; AreaOf does the reordering.
        if (m_bAll)
            return {false, area.left, area.right, area.top, area.bottom};
        return {false, std::max<std::int64_t>(m_nLeft, area.left),
                std::min<std::int64_t>(m_nRight, area.right),
                std::max<std::int64_t>(m_nTop, area.top),
                std::min<std::int64_t>(m_nBottom, area.bottom)};
    }
};

constexpr CPen kOtherPredecessorPen{PenStyle::Dot, 0, kBlack};

// The extent of a box, of the connector into it and of a link, in chart units.
CIndexBox BoxReach(BoxOrigin at)
{
    return {at.x, at.y - kHalfHeight, at.x + kBoxWidth, at.y + kHalfHeight};
}

// Relies on the predecessor being one column to the left, so from.x is the smaller x. From (0, 0)
// to (1800, 1500) gives 0, 0, 1800, 1500; in the same row the lower half of the predecessor's box
// is still included, down to 500.
CIndexBox ConnectorReach(BoxOrigin from, BoxOrigin to)
{
    return {from.x, std::min(from.y, to.y), to.x, std::max(from.y + kHalfHeight, to.y)};
}

// Unlike a connector, a link may join any two columns in either direction, so both axes take the
// minimum and maximum, and the reach covers both boxes entirely.
CIndexBox LinkReach(BoxOrigin from, BoxOrigin to)
{
    return {std::min(from.x, to.x), std::min(from.y, to.y) - kHalfHeight,
            std::max(from.x, to.x) + kBoxWidth, std::max(from.y, to.y) + kHalfHeight};
}

CIndexBox Union(const CIndexBox &a, const CIndexBox &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool Meets(const CIndexBox &box, const CIndexBox &area)
{
    return box.right >= area.left && box.left <= area.right && box.bottom >= area.top &&
           box.top <= area.bottom;
}

std::int32_t Saturated(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The window as a box of the index: every box lies well inside 32 bits, so
// saturating the window's edges keeps every comparison.
CIndexBox AreaOf(const ChartWindow &window)
{
    return {Saturated(window.m_nLeft), Saturated(window.m_nTop), Saturated(window.m_nRight),
            Saturated(window.m_nBottom)};
}

// Columns count up from 0, so this value cannot be a real one.
constexpr std::int64_t kNoColumn = std::numeric_limits<std::int64_t>::min();

} // namespace

std::vector<SingleCodePlacement> PlaceSingleCodeBoxes(const WorkList &works)
{
    return PlaceBoxes(PointersTo(works));
}

// The reach boxes are added in the order of the placements and of the links, so a position found
// in a tree is also the position in m_placements or m_links.
CSingleCodeIndex::CSingleCodeIndex(const WorkList &works, BoxSearch search, bool withLinks)
    : m_nWorks(works.size()), m_bLinks(withLinks), m_placements(PlaceSingleCodeBoxes(works))
{
    std::vector<CIndexBox> placementReach;
    placementReach.reserve(m_placements.size());
    for (const SingleCodePlacement &placement : m_placements) {
        const BoxOrigin at = BoxAt(placement.m_nColumn, works[placement.m_nWork].m_nRow);
        CIndexBox reach = BoxReach(at);
        // One box for both the work and its connector. It can cover corners where neither lies, so
        // a hit is only a candidate, and drawing tests the two parts again.
        if (placement.m_nPredecessor != kNoPredecessor)
            reach = Union(reach, ConnectorReach(BoxAt(placement.m_nColumn - 1,
                                                      works[placement.m_nPredecessor].m_nRow),
                                                at));
        placementReach.push_back(reach);
    }
    m_placementReach = CBoxTree(std::move(placementReach), search);
    // m_columns stays empty here, so ColumnOf must not be called on an index without links.
    if (!withLinks)
        return;
    // The column of every work that has a box, for the links between boxes.
    m_columns.assign(works.size(), kNoColumn);
    for (const SingleCodePlacement &placement : m_placements)
        m_columns[placement.m_nWork] = placement.m_nColumn;
    // Only for works that have a column; multiplying kNoColumn by the pitch would overflow, hence
    // the checks before each use below.
    const auto boxOf = [&](std::size_t work) { return BoxAt(m_columns[work], works[work].m_nRow); };

    // The other predecessors, each from the first work of that name, if it has a box.
    const CWorkNameIndex names(works);
    const CPredecessorGraph graph(works, names);
    std::vector<CIndexBox> linkReach;
    for (std::uint32_t i = 0; i < works.size(); ++i) {
        if (m_columns[i] == kNoColumn)
            continue;
        for (const std::uint32_t found : graph.predecessorNames(i)) {
            // The final predecessor is left out because its connector comes with the placement; a
            // predecessor without a box has nothing to start a link from.
            if (names.nameOf(found) == works[i].m_strFinalPred || m_columns[found] == kNoColumn)
                continue;
            m_links.push_back({found, i});
            linkReach.push_back(LinkReach(boxOf(found), boxOf(i)));
        }
    }
    m_linkReach = CBoxTree(std::move(linkReach), search);
}

std::vector<std::uint32_t> CSingleCodeIndex::PlacementsMeeting(const CIndexBox &area) const
{
    std::vector<std::uint32_t> found;
    m_placementReach.Query([&](const CIndexBox &box) { return Meets(box, area); }, found);
    return found;
}

std::vector<std::uint32_t> CSingleCodeIndex::LinksMeeting(const CIndexBox &area) const
{
    std::vector<std::uint32_t> found;
    m_linkReach.Query([&](const CIndexBox &box) { return Meets(box, area); }, found);
    return found;
}

void DrawSingleCodeChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                         const ViewSettings &settings, const SheetView *sheet,
                         const CSingleCodeIndex *index)
{
    const CDraw draw;
    DrawTitleBlock(dc, doc, page, sheet ? sheet->m_strLabel : std::string());
    DrawBoxKey(dc, draw, page.m_nDrawableHeight);
    ChartWindow window;
    // The window origin is the negative of the offset wanted: with a left margin of 200, x is
    // -300, which puts chart x = 0 at 300.
    CPoint origin{-page.m_nLeftMargin - kChartLeft, -page.m_nTopMargin - kChartTop};
    if (sheet) {
        const SheetFrame &frame = sheet->m_frame;
        const std::int64_t shiftY = std::int64_t{kRowPitch} * frame.m_nFirstRow;
        // The body is given in drawable-area coordinates, so the clip has to be set before the
        // origin moves.
        dc.IntersectClipRect(frame.m_body);
        origin.x += ClampLogical(frame.m_nShiftX);
        origin.y += ClampLogical(shiftY);
        // Starts 100 left of and 600 above the shift, where the drawable area begins in chart
        // units: a first row of 4 gives shiftY = 6000 and a top of 5400. Right and bottom reach
        // somewhat past the area's end, and the clip cuts what is too much.
        window = {false, frame.m_nShiftX - kChartLeft, frame.m_nShiftX + page.m_nDrawableWidth,
                  shiftY - kChartTop, shiftY + page.m_nDrawableHeight};
    }
    dc.SetWindowOrg(origin);
    // Asked after the origin is set, because Narrowed expects chart coordinates. On a single page
    // this is also what turns drawing everything into drawing a window.
    if (const std::optional<CRect> area = dc.VisibleArea())
        window = window.Narrowed(*area);

    // Declared out here because index may point into it until the end of the function. Only the
    // number of works is compared, so a caller that edits works without changing their number must
    // rebuild its index first.
    std::optional<CSingleCodeIndex> ownIndex;
    if (!index || index->WorkCount() != doc.m_works.size() ||
        (settings.m_bShowAllPredecessors && !index->HasLinks()))
        index = &ownIndex.emplace(doc.m_works, BoxSearch::Scan, settings.m_bShowAllPredecessors);
    const WorkList &works = doc.m_works;
    const std::vector<SingleCodePlacement> &placements = index->Placements();
    const auto drawPlacement = [&](const SingleCodePlacement &placement) {
        const CGongZuo &work = works[placement.m_nWork];
        const BoxOrigin at = BoxAt(placement.m_nColumn, work.m_nRow);
        const bool boxShown =
            window.Touches(at.x, at.y - kHalfHeight, at.x + kBoxWidth, at.y + kHalfHeight);
        if (placement.m_nPredecessor == kNoPredecessor) {
            if (boxShown)
                DrawBox(dc, draw, work, at);
            return;
        }
        const CGongZuo &from = works[placement.m_nPredecessor];
        const BoxOrigin fromBox = BoxAt(placement.m_nColumn - 1, from.m_nRow);
        if (boxShown)
            DrawBox(dc, draw, work, at);
        // Tested apart from the box, since a connector can be in sight when its box is not: with
        // the window ending at x = 8700, a box at 9000 is outside, but the connector from its
        // predecessor at 7200 still has to run to the edge.
        if (window.Touches(fromBox.x, std::min(fromBox.y, at.y), at.x,
                           std::max(fromBox.y + kHalfHeight, at.y)))
            DrawConnectorInto(dc, draw, fromBox, work, at);
    };
    if (window.m_bAll) {
        for (const SingleCodePlacement &placement : placements)
            drawPlacement(placement);
    } else {
        // Positions come back ascending, so overlapping strokes are painted in the same order as
        // when everything is drawn.
        for (const std::uint32_t position : index->PlacementsMeeting(AreaOf(window)))
            drawPlacement(placements[position]);
    }
    if (!settings.m_bShowAllPredecessors)
        return;
    // The connectors from the resolved predecessors other than the final one.
    const CPenScope pen(dc, kOtherPredecessorPen);
    const int half = kBoxWidth / 2;
    // ColumnOf is usable here because an index without links was replaced above when this setting
    // is on.
    const auto drawLink = [&](const CSingleCodeIndex::Link &link) {
        const BoxOrigin from = BoxAt(index->ColumnOf(link.m_nFrom), works[link.m_nFrom].m_nRow);
        const BoxOrigin to = BoxAt(index->ColumnOf(link.m_nTo), works[link.m_nTo].m_nRow);
        draw.DrawConnector(dc, from.x + half, from.y, to.x + half, to.y);
    };
    if (window.m_bAll) {
        for (const CSingleCodeIndex::Link &link : index->Links())
            drawLink(link);
    } else {
        for (const std::uint32_t position : index->LinksMeeting(AreaOf(window)))
            drawLink(index->Links()[position]);
    }
}

} // namespace korimo

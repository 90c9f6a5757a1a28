#include "core/drawing/double_code_network.h"

#include "core/analysis/predecessor_graph.h"
#include "core/analysis/work_name_index.h"
#include "core/drawing/area_canvas.h"
#include "core/drawing/draw.h"
#include "core/drawing/logical_coord.h"
#include "core/drawing/progress_front_line.h"
#include "core/drawing/sheet_layout.h"
#include "core/drawing/time_ruler.h"
#include "core/drawing/title_block.h"
#include "core/model/korimo_doc.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace korimo {

namespace {

struct NodePositions
{
    int xs, ys, xe, ye, xd;
};

NodePositions positionsOf(const CGongZuo &work, int scale)
{
    const std::int64_t s = scale;
    return {ClampLogical(s * work.m_nEarlyStart),
            ClampLogical(std::int64_t{kRowPitch} * work.m_nStartRow),
            ClampLogical(s * work.m_nEarlyFinish),
            ClampLogical(std::int64_t{kRowPitch} * work.m_nRow),
            ClampLogical(s * (std::int64_t{work.m_nEarlyStart} + work.m_nDelay))};
}

void drawNode(CAreaCanvas &dc, int x, int y, std::int32_t number)
{
    const CRect box{x - kNodeRadius, y - kNodeRadius, x + kNodeRadius, y + kNodeRadius};
    if (!dc.Shows(box.left, box.top, box.right, box.bottom))
        return;
    dc.Ellipse(box);
    dc.DrawText(std::to_string(number), box, kTextCell);
}

// The part of a zigzag from xs towards xd that can be seen on the page. The wave
// repeats every 200 units from its start, so moving the start by whole periods and
// cutting the far end keeps every visible pixel, while a crafted delay cannot cost
// millions of pixels.
struct WaveSpan
{
    int from;
    int to;
};

WaveSpan visibleWave(int xs, int xd, int pageLeft, int pageRight)
{
    constexpr long long kPeriod = 200;
    if (xd > xs) {
        if (xd <= pageLeft || xs >= pageRight)
            return {xs, xs};
        const long long skip = xs < pageLeft ? (pageLeft - xs) / kPeriod * kPeriod : 0;
        return {static_cast<int>(xs + skip), std::min(xd, pageRight)};
    }
    if (xd >= pageRight || xs <= pageLeft)
        return {xs, xs};
    const long long skip = xs > pageRight ? (xs - pageRight) / kPeriod * kPeriod : 0;
    return {static_cast<int>(xs - skip), std::max(xd, pageLeft)};
}

// The page's edges in network coordinates, with a unit to spare: waves are plotted
// only between them.
struct PageSpan
{
    int left;
    int right;
};

void drawDummyArrows(CCanvas &dc, const CDraw &draw, const WorkList &works,
                     std::span<const std::uint32_t> preds, const NodePositions &at, int scale,
                     bool wavy, PageSpan page)
{
    const CPenScope pen(dc, kDummyArrowPen);
    for (const std::uint32_t predIndex : preds) {
        const CGongZuo &pred = works[predIndex];
        const int x1 = ClampLogical(std::int64_t{scale} * pred.m_nEarlyFinish);
        const int y1 = ClampLogical(std::int64_t{kRowPitch} * pred.m_nRow);
        if (!wavy) {
            draw.DrawDummyArrow(dc, x1, y1, at.xs, at.ys);
            continue;
        }
        const WaveSpan wave = visibleWave(x1, at.xs, page.left, page.right);
        draw.DrawWavyDummyArrow(dc, x1, y1, at.xs, at.ys, wave.from, wave.to);
    }
}

void drawArrow(CCanvas &dc, const CDraw &draw, const CGongZuo &work, const NodePositions &at,
               PageSpan page)
{
    CPen previous;
    if (work.m_bCritical)
        previous = dc.SelectPen(kCriticalArrowPen);
    if (work.m_nDelay != 0) {
        const WaveSpan wave = visibleWave(at.xs, at.xd, page.left, page.right);
        draw.DrawWavyLine(dc, wave.from, at.ys, wave.to, at.ys);
        draw.DrawWorkArrow(dc, at.xd, at.ys, at.xe, at.ye);
    } else {
        draw.DrawWorkArrow(dc, at.xs, at.ys, at.xe, at.ye);
    }
    if (work.m_bCritical)
        dc.SelectPen(previous);
}

void drawLabels(CAreaCanvas &dc, const CGongZuo &work, const NodePositions &at,
                const ViewSettings &settings, int scale, bool floatsKnown)
{
    dc.SetTextColor(kNetworkLabelColor);
    const CRect cell{at.xs + kNodeRadius, at.ye - 500, at.xe - kNodeRadius, at.ye - 100};
    // A name out of sight is not measured, nor one without room: a width is never
    // negative, so such a name wraps whatever it measures.
    if (settings.m_bShowWorkName && dc.Shows(cell.left, cell.top, cell.right, cell.bottom)) {
        const std::int64_t room =
            std::int64_t{scale} * (std::int64_t{work.m_nEarlyFinish} - work.m_nEarlyStart) -
            2 * kNodeRadius;
        const bool wraps = room < 0 || dc.TextWidth(work.m_strName) > room;
        dc.DrawText(work.m_strName, cell,
                    wraps ? kTextCenter | kTextWordBreak
                          : kTextCenter | kTextBottom | kTextSingleLine);
    }
    // Texts out of sight are not even written out.
    const CRect durationCell{at.xs, at.ye, at.xe, at.ye + 340};
    if (settings.m_bShowDuration &&
        dc.Shows(durationCell.left, durationCell.top, durationCell.right, durationCell.bottom))
        dc.DrawText(std::to_string(work.m_nDuration), durationCell, kTextCell);
    // Total and free float under the duration, clear of a wrapped name on the next row
    // (its cell starts 500 below this shaft). The file keeps no floats, so only those of
    // an analysis of this session are written.
    const CRect floatCell{at.xs, at.ye + 270, at.xe, at.ye + 500};
    if (settings.m_bShowFloats && floatsKnown && !work.m_bCritical &&
        dc.Shows(floatCell.left, floatCell.top, floatCell.right, floatCell.bottom))
        dc.DrawText(std::to_string(work.m_nTotalFloat) + '/' + std::to_string(work.m_nFreeFloat),
                    floatCell, kTextCell);
    dc.SetTextColor(kBlack);
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

NetworkWindow Intersect(const NetworkWindow &a, const NetworkWindow &b)
{
    return {std::max(a.m_nLeft, b.m_nLeft), std::min(a.m_nRight, b.m_nRight),
            std::max(a.m_nFirstRow, b.m_nFirstRow), std::min(a.m_nLastRow, b.m_nLastRow)};
}

// Saturated to 32 bits: a scaled position beyond that is clamped off every page
// whatever the scale, so the saturation moves nothing that is drawn.
std::int32_t Saturated(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

namespace {

// Where a work with the dummy arrows from dummies reaches, in days and rows.
CIndexBox reachOf(const WorkList &works, const CGongZuo &work,
                  std::span<const std::uint32_t> dummies)
{
    const std::int64_t start = work.m_nEarlyStart;
    std::int64_t first =
        std::min<std::int64_t>({start, work.m_nEarlyFinish, start + work.m_nDelay});
    std::int64_t last = std::max<std::int64_t>({start, work.m_nEarlyFinish, start + work.m_nDelay});
    std::int32_t top = std::min(work.m_nStartRow, work.m_nRow);
    std::int32_t bottom = std::max(work.m_nStartRow, work.m_nRow);
    for (const std::uint32_t found : dummies) {
        const CGongZuo &pred = works[found];
        first = std::min<std::int64_t>(first, pred.m_nEarlyFinish);
        last = std::max<std::int64_t>(last, pred.m_nEarlyFinish);
        top = std::min(top, pred.m_nRow);
        bottom = std::max(bottom, pred.m_nRow);
    }
    return {Saturated(first), top, Saturated(last), bottom};
}

} // namespace

CNetworkIndex::CNetworkIndex(const WorkList &works, BoxSearch search) : m_search(search)
{
    // Each named predecessor that exists, as the first work of that name, in text order.
    const CWorkNameIndex names(works);
    const CPredecessorGraph graph(works, names);
    std::vector<CIndexBox> reach;
    reach.reserve(works.size());
    m_dummyStart.reserve(works.size() + 1);
    m_dummies.reserve(graph.predecessorCount());
    for (std::uint32_t i = 0; i < works.size(); ++i) {
        const CGongZuo &work = works[i];
        const std::size_t begin = m_dummies.size();
        m_dummyStart.push_back(static_cast<std::uint32_t>(begin));
        for (const std::uint32_t found : graph.predecessorNames(i)) {
            if (names.nameOf(found) != work.m_strFinalPred)
                m_dummies.push_back(found);
        }
        reach.push_back(reachOf(works, work, std::span(m_dummies).subspan(begin)));
    }
    m_dummyStart.push_back(static_cast<std::uint32_t>(m_dummies.size()));
    m_reach = CBoxTree(std::move(reach), search);
}

void CNetworkIndex::Relocate(const WorkList &works)
{
    if (works.size() != WorkCount()) {
        *this = CNetworkIndex(works, m_search); // not the works it was made for
        return;
    }
    std::vector<CIndexBox> reach;
    reach.reserve(works.size());
    for (std::uint32_t i = 0; i < works.size(); ++i)
        reach.push_back(reachOf(works, works[i], DummyPredecessors(i)));
    m_reach = CBoxTree(std::move(reach), BoxSearch::Scan);
}

std::span<const std::uint32_t> CNetworkIndex::DummyPredecessors(std::size_t work) const
{
    return std::span<const std::uint32_t>(m_dummies).subspan(
        m_dummyStart[work], m_dummyStart[work + 1] - m_dummyStart[work]);
}

std::vector<std::uint32_t> CNetworkIndex::WorksMeeting(int scale, const NetworkWindow &window) const
{
    // Circles, names and durations reach this far beside the nodes, labels a row
    // above and below. Positions are days times the scale, clamped: a mapping that
    // keeps or reverses order, so the ends of a day range are the ends of its
    // positions and a box outside the window holds only boxes outside it.
    constexpr int kReach = 600;
    const auto at = [scale](std::int32_t day) {
        return std::int64_t{ClampLogical(std::int64_t{scale} * day)};
    };
    const auto meets = [&](const CIndexBox &box) {
        const std::int64_t a = at(box.left);
        const std::int64_t b = at(box.right);
        return std::max(a, b) + kReach >= window.m_nLeft &&
               std::min(a, b) - kReach <= window.m_nRight &&
               std::int64_t{box.bottom} + 1 >= window.m_nFirstRow &&
               std::int64_t{box.top} - 1 <= window.m_nLastRow;
    };
    std::vector<std::uint32_t> works;
    m_reach.Query(meets, works);
    return works;
}

void DrawDoubleCodeChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                         const ViewSettings &settings, int scale, const SheetView *sheet,
                         const CNetworkIndex *index)
{
    DrawTitleBlock(dc, doc, page, sheet ? sheet->m_strLabel : std::string());
    DrawTimeRuler(dc, doc, page, scale, sheet);

    const CDraw draw;
    std::optional<CNetworkIndex> ownIndex;
    if (!index || index->WorkCount() != doc.m_works.size())
        index = &ownIndex.emplace(doc.m_works, BoxSearch::Scan);
    // The page's edges in network coordinates, with a unit to spare.
    PageSpan pageSpan{-kNetworkOriginX - page.m_nLeftMargin - 1,
                      page.m_nPageWidth - page.m_nLeftMargin - kNetworkOriginX + 1};
    std::optional<NetworkWindow> window;
    if (sheet) {
        const SheetFrame &frame = sheet->m_frame;
        const std::int64_t shiftY = std::int64_t{kRowPitch} * frame.m_nFirstRow;
        const auto toNetworkX = [&](int x) {
            return ClampLogical(x - kNetworkOriginX + frame.m_nShiftX);
        };
        const auto toNetworkY = [&](int y) { return ClampLogical(y - kNetworkOriginY + shiftY); };
        dc.IntersectClipRect({toNetworkX(frame.m_body.left), toNetworkY(frame.m_body.top),
                              toNetworkX(frame.m_body.right), toNetworkY(frame.m_body.bottom)});
        pageSpan = PageSpan{toNetworkX(frame.m_body.left) - 1, toNetworkX(frame.m_body.right) + 1};
        window = NetworkWindow{pageSpan.left, pageSpan.right, frame.m_nFirstRow,
                               frame.m_nFirstRow + frame.m_nRowCount - 1};
    }
    // Only what meets the part of the page that reaches the device: a window paints
    // a few hundred of a million works. A row's labels reach half a pitch either side.
    if (const std::optional<CRect> area = dc.VisibleArea()) {
        const NetworkWindow visible{area->left, area->right, FloorDiv(area->top, kRowPitch),
                                    FloorDiv(area->bottom, kRowPitch) + 1};
        window = window ? Intersect(*window, visible) : visible;
    }
    // Each node, stroke and label of a work in sight is dropped when it is not.
    CAreaCanvas parts(dc, dc.VisibleArea());
    const auto drawWork = [&](std::size_t position) {
        const CGongZuo &work = doc.m_works[position];
        const NodePositions at = positionsOf(work, scale);
        drawDummyArrows(parts, draw, doc.m_works, index->DummyPredecessors(position), at, scale,
                        settings.m_bWavyFreeFloat, pageSpan);
        drawArrow(parts, draw, work, at, pageSpan);
        drawNode(parts, at.xs, at.ys, work.m_nStartNode);
        drawNode(parts, at.xe, at.ye, work.m_nEndNode);
        drawLabels(parts, work, at, settings, scale, doc.m_bFloatsKnown);
    };
    if (window) {
        for (const std::uint32_t position : index->WorksMeeting(scale, *window))
            drawWork(position);
    } else {
        for (std::size_t position = 0; position < doc.m_works.size(); ++position)
            drawWork(position);
    }
    DrawProgressFrontLines(dc, doc, settings, scale);
}

} // namespace korimo

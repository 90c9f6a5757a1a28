#include "core/drawing/double_code_network.h"

#include "core/analysis/predecessor_text.h"
#include "core/drawing/draw.h"
#include "core/drawing/logical_coord.h"
#include "core/drawing/progress_front_line.h"
#include "core/drawing/sheet_layout.h"
#include "core/drawing/time_ruler.h"
#include "core/drawing/title_block.h"
#include "core/model/korimo_doc.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korimo {

namespace {

// The first work of each name, built once per paint so that the dummy search stays
// linear in the number of predecessor names; same result as walking the list.
using FirstByName = std::unordered_map<std::string_view, const CGongZuo *>;

FirstByName indexFirstByName(const WorkList &works)
{
    FirstByName index;
    index.reserve(works.size());
    for (const CGongZuo &work : works)
        index.emplace(work.m_strName, &work);
    return index;
}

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

void drawNode(CCanvas &dc, int x, int y, std::int32_t number)
{
    const CRect box{x - kNodeRadius, y - kNodeRadius, x + kNodeRadius, y + kNodeRadius};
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

void drawDummyArrows(CCanvas &dc, const CDraw &draw, const CGongZuo &work, const NodePositions &at,
                     const FirstByName &firstByName, int scale, bool wavy, PageSpan page)
{
    const CPenScope pen(dc, kDummyArrowPen);
    PredecessorText::forEachName(work.m_strPredecessors, [&](std::string_view name) {
        if (name == work.m_strFinalPred)
            return;
        const auto found = firstByName.find(name);
        if (found == firstByName.end())
            return;
        const CGongZuo &pred = *found->second;
        const int x1 = ClampLogical(std::int64_t{scale} * pred.m_nEarlyFinish);
        const int y1 = ClampLogical(std::int64_t{kRowPitch} * pred.m_nRow);
        if (!wavy) {
            draw.DrawDummyArrow(dc, x1, y1, at.xs, at.ys);
            return;
        }
        const WaveSpan wave = visibleWave(x1, at.xs, page.left, page.right);
        draw.DrawWavyDummyArrow(dc, x1, y1, at.xs, at.ys, wave.from, wave.to);
    });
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

void drawLabels(CCanvas &dc, const CGongZuo &work, const NodePositions &at,
                const ViewSettings &settings, int scale, bool floatsKnown)
{
    dc.SetTextColor(kNetworkLabelColor);
    if (settings.m_bShowWorkName) {
        const CRect cell{at.xs + kNodeRadius, at.ye - 500, at.xe - kNodeRadius, at.ye - 100};
        const std::int64_t room =
            std::int64_t{scale} * (std::int64_t{work.m_nEarlyFinish} - work.m_nEarlyStart) -
            2 * kNodeRadius;
        const bool wraps = dc.TextWidth(work.m_strName) > room;
        dc.DrawText(work.m_strName, cell,
                    wraps ? kTextCenter | kTextWordBreak
                          : kTextCenter | kTextBottom | kTextSingleLine);
    }
    if (settings.m_bShowDuration)
        dc.DrawText(std::to_string(work.m_nDuration), {at.xs, at.ye, at.xe, at.ye + 340},
                    kTextCell);
    // Total and free float under the duration, clear of a wrapped name on the next row
    // (its cell starts 500 below this shaft). The file keeps no floats, so only those of
    // an analysis of this session are written.
    if (settings.m_bShowFloats && floatsKnown && !work.m_bCritical)
        dc.DrawText(std::to_string(work.m_nTotalFloat) + '/' + std::to_string(work.m_nFreeFloat),
                    {at.xs, at.ye + 270, at.xe, at.ye + 500}, kTextCell);
    dc.SetTextColor(kBlack);
}

// The part of the network one sheet shows, widened by what a work draws around
// its nodes and rows (circles, names, durations).
struct NetworkWindow
{
    std::int64_t m_nLeft;
    std::int64_t m_nRight;
    std::int64_t m_nFirstRow;
    std::int64_t m_nLastRow;
};

bool WorkTouches(const CGongZuo &work, const NodePositions &at, const FirstByName &firstByName,
                 int scale, const NetworkWindow &window)
{
    constexpr int kReach = 600;
    std::int64_t left = std::min({at.xs, at.xe, at.xd});
    std::int64_t right = std::max({at.xs, at.xe, at.xd});
    std::int64_t top = std::min(work.m_nStartRow, work.m_nRow);
    std::int64_t bottom = std::max(work.m_nStartRow, work.m_nRow);
    PredecessorText::forEachName(work.m_strPredecessors, [&](std::string_view name) {
        if (name == work.m_strFinalPred)
            return;
        const auto found = firstByName.find(name);
        if (found == firstByName.end())
            return;
        const std::int64_t x = ClampLogical(std::int64_t{scale} * found->second->m_nEarlyFinish);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min<std::int64_t>(top, found->second->m_nRow);
        bottom = std::max<std::int64_t>(bottom, found->second->m_nRow);
    });
    return right + kReach >= window.m_nLeft && left - kReach <= window.m_nRight &&
           bottom + 1 >= window.m_nFirstRow && top - 1 <= window.m_nLastRow;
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

} // namespace

void DrawDoubleCodeChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                         const ViewSettings &settings, int scale, const SheetView *sheet)
{
    DrawTitleBlock(dc, doc, page, sheet ? sheet->m_strLabel : std::string());
    DrawTimeRuler(dc, doc, page, scale, sheet);

    const CDraw draw;
    const FirstByName firstByName = indexFirstByName(doc.m_works);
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
    for (const CGongZuo &work : doc.m_works) {
        const NodePositions at = positionsOf(work, scale);
        if (window && !WorkTouches(work, at, firstByName, scale, *window))
            continue;
        drawDummyArrows(dc, draw, work, at, firstByName, scale, settings.m_bWavyFreeFloat,
                        pageSpan);
        drawArrow(dc, draw, work, at, pageSpan);
        drawNode(dc, at.xs, at.ys, work.m_nStartNode);
        drawNode(dc, at.xe, at.ye, work.m_nEndNode);
        drawLabels(dc, work, at, settings, scale, doc.m_bFloatsKnown);
    }
    DrawProgressFrontLines(dc, doc, settings, scale);
}

} // namespace korimo

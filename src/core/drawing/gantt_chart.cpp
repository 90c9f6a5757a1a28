#include "core/drawing/gantt_chart.h"

#include "core/drawing/draw.h"
#include "core/drawing/logical_coord.h"
#include "core/drawing/resource_curve.h"
#include "core/drawing/sheet_layout.h"
#include "core/drawing/time_ruler.h"
#include "core/drawing/title_block.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace korimo {

namespace {

constexpr int kTimeAreaX = 4000;
constexpr int kNameColumnX = 600;
constexpr int kDurationColumnX = 3400;
constexpr int kHeadingHeight = 1000;
constexpr int kRulerRowHeight = 500;
constexpr int kRowHeight = 400;
constexpr unsigned kTextLeftCell = kTextLeft | kTextVCenter | kTextSingleLine;
constexpr int kTotalFloatLineY = 350; // in a row, below the text and the bar

// The rows and the part of the time axis that one page or sheet shows.
struct GanttWindow
{
    std::int64_t m_nFirst = 0; // index of the first work shown
    std::int64_t m_nCount = 0;
    std::int64_t m_nShiftX = 0;
    std::int64_t m_nSpan = 0; // the ruler's day span over all sheets; computed when single
    const RulerWindow *m_pRuler = nullptr;
};

// Draws the table's lines, headings and ruler and moves the origin to the first row.
// Returns the ruler's day span.
std::int64_t DrawGanttTable(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                            const RulerAxis &axis, const GanttWindow &window)
{
    const CDraw draw;
    const int wd = page.m_nDrawableWidth;
    const std::int64_t rows = window.m_nCount;
    const int bottom = ClampLogical(kHeadingHeight + kRowHeight * rows);

    draw.DrawLine(dc, kTimeAreaX, kRulerRowHeight, wd, kRulerRowHeight);
    draw.DrawLine(dc, 0, kHeadingHeight, wd, kHeadingHeight);
    draw.DrawLine(dc, kNameColumnX, 0, kNameColumnX, bottom);
    draw.DrawLine(dc, kDurationColumnX, 0, kDurationColumnX, bottom);
    draw.DrawLine(dc, kTimeAreaX, 0, kTimeAreaX, bottom);

    dc.DrawText("序号", {50, 0, 550, kHeadingHeight}, kTextCell);
    dc.DrawText("工作名称", {550, 0, kDurationColumnX, kHeadingHeight}, kTextCell);
    // Without single-line layout the heading wraps inside its narrow column.
    dc.DrawText("工期(天)", {3450, 300, 3950, kHeadingHeight},
                kTextCenter | kTextVCenter | kTextWordBreak);

    // Only the row lines that can be seen: a window shows a few dozen of a million.
    std::int64_t firstLine = 1;
    std::int64_t lastLine = rows;
    if (const std::optional<CRect> area = dc.VisibleArea()) {
        firstLine = std::max<std::int64_t>(firstLine, (area->top - kHeadingHeight) / kRowHeight);
        lastLine =
            std::min<std::int64_t>(lastLine, (area->bottom - kHeadingHeight) / kRowHeight + 1);
    }
    for (std::int64_t k = firstLine; k <= lastLine; ++k) {
        const int y = ClampLogical(kHeadingHeight + kRowHeight * k);
        draw.DrawLine(dc, 0, y, wd, y);
    }

    const long long span = window.m_pRuler ? window.m_nSpan : RulerDaySpan(axis, wd);
    DrawRulerMonthRow(dc, doc.m_dtStart, axis, span, 0, kRulerRowHeight, window.m_pRuler);
    DrawRulerDayRow(dc, doc.m_dtStart, axis, span, kRulerRowHeight, kHeadingHeight, bottom,
                    window.m_pRuler);

    dc.SetWindowOrg({-page.m_nLeftMargin, -page.m_nTopMargin - kHeadingHeight});
    return span;
}

void DrawWorkRow(CCanvas &dc, const CGongZuo &work, std::int64_t number, std::int64_t row,
                 std::int64_t scale, std::int64_t shiftX, int clipRight, bool showTotalFloat)
{
    const int y0 = ClampLogical(kRowHeight * row);
    const int y1 = y0 + kRowHeight;
    dc.DrawText(std::to_string(number), {0, y0, kNameColumnX, y1}, kTextCell);
    dc.DrawText(work.m_strName, {650, y0, kDurationColumnX, y1}, kTextLeftCell);
    dc.DrawText(std::to_string(work.m_nDuration), {3450, y0, kTimeAreaX, y1}, kTextCell);

    const int barLeft = ClampLogical(kTimeAreaX + scale * work.m_nEarlyStart - shiftX);
    const int barRight = ClampLogical(kTimeAreaX + scale * work.m_nEarlyFinish - shiftX);
    // On a sheet of several the time area is clipped; the table columns are not.
    if (clipRight > 0) {
        dc.Save();
        dc.IntersectClipRect({kTimeAreaX, y0, clipRight, y1});
    }
    // A work without duration has a bar of no width: nothing to fill.
    if (barRight > barLeft)
        dc.FillSolidRect({barLeft, y0 + 100, barRight, y0 + 300}, kBlack);
    dc.DrawText(work.m_strName, {barRight + 100, y0, barRight + 3500, y1}, kTextLeftCell);
    // 显示总时差: a thin line on from the bar to the latest finish, below the name that
    // follows the bar, coloured apart from the grid.
    if (showTotalFloat && !work.m_bCritical) {
        const int lateFinish = ClampLogical(kTimeAreaX + scale * work.m_nLateFinish - shiftX);
        if (lateFinish > barRight) {
            const CDraw draw;
            const CPenScope pen(dc, kTotalFloatPen);
            draw.DrawLine(dc, barRight, y0 + kTotalFloatLineY, lateFinish, y0 + kTotalFloatLineY);
        }
    }
    if (clipRight > 0)
        dc.Restore();
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

} // namespace

void DrawGanttChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                    const ViewSettings &settings, int scale, const SheetView *sheet)
{
    const std::int64_t shift = sheet ? sheet->m_frame.m_nShiftX : 0;
    const RulerAxis axis{ClampLogical(kTimeAreaX - shift), scale,
                         SafeDateInterval(doc.m_nDateInterval)};
    const RulerWindow ruler{kTimeAreaX, page.m_nDrawableWidth};
    GanttWindow window{0, static_cast<std::int64_t>(doc.m_works.size()), 0, 0, nullptr};
    if (sheet) {
        const RulerAxis whole{kTimeAreaX, scale, axis.m_nInterval};
        window = {sheet->m_frame.m_nFirstRow, sheet->m_frame.m_nRowCount, shift,
                  RulerDaySpan(whole, ClampLogical(kTimeAreaX + sheet->m_plan.m_nTimeWidth)),
                  &ruler};
    }

    DrawTitleBlock(dc, doc, page, sheet ? sheet->m_strLabel : std::string());
    const std::int64_t span = DrawGanttTable(dc, doc, page, axis, window);

    // The bars do not mark critical works; a start delay is part of the bar.
    const int clipRight = sheet ? page.m_nDrawableWidth : 0;
    // Rows wholly above or below the visible area are skipped unmeasured; a row draws
    // nothing outside its own height.
    std::int64_t firstShown = 0;
    std::int64_t lastShown = window.m_nCount - 1;
    if (const std::optional<CRect> area = dc.VisibleArea()) {
        firstShown = std::max<std::int64_t>(0, FloorDiv(area->top, kRowHeight));
        lastShown = std::min<std::int64_t>(lastShown, FloorDiv(area->bottom, kRowHeight));
    }
    const std::int64_t total = static_cast<std::int64_t>(doc.m_works.size());
    const std::int64_t rowCount =
        std::clamp<std::int64_t>(total - window.m_nFirst, 0, window.m_nCount);
    for (std::int64_t row = std::max<std::int64_t>(0, firstShown);
         row <= std::min(lastShown, rowCount - 1); ++row) {
        const std::int64_t index = window.m_nFirst + row;
        DrawWorkRow(dc, *doc.m_works.at(static_cast<std::size_t>(index)), index + 1, row, scale,
                    shift, clipRight, settings.m_bShowGanttFloat);
    }
    const std::int64_t row = rowCount;

    const bool curveHere = !sheet || sheet->m_frame.m_bResourceCurve;
    if (settings.m_bShowResourceCurve && curveHere) {
        ResourceCurveAxes axes{scale, axis.m_nInterval, span, row, page.m_nDrawableHeight};
        axes.m_nShiftX = shift;
        axes.m_nClipRight = clipRight;
        axes.m_bByEarliestTimes = settings.m_bCurveByEarliest;
        DrawResourceCurve(dc, doc, axes);
    }
}

} // namespace korimo

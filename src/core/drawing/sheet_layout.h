#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"
#include "core/model/view_settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korimo {

class CKorimoDoc;

// How a drawing is laid out over sheets of paper. The single page is one sheet that
// shows the drawing as it always was. In the multi-sheet mode the time axis is
// spread over N sheets side by side, each repeating the caption column (the Gantt
// chart's table) and overlapping its neighbour by kSheetOverlap units, and the rows
// are cut into as many sheets one under the other as they need, only ever between
// two rows. Plain values, so the layout is tested without drawing.

inline constexpr int kSheetOverlap = 400;

// What one sheet shows. Chart coordinates are those the drawing uses after it has
// moved its origin (the network's day 0 / row 0, the Gantt's first row, the
// single-code chart's (0, 0)); a sheet shows them moved left by m_nShiftX and up by
// the first row's offset.
struct SheetFrame
{
    int m_nNumber = 1; // 1-based, row by row
    int m_nColumn = 0;
    int m_nRow = 0;
    std::int64_t m_nShiftX = 0;   // chart units moved out at the left
    std::int64_t m_nFirstRow = 0; // first chart row shown
    std::int64_t m_nRowCount = 0; // chart rows shown, from the first
    // Where the chart's body may draw, in drawable-area coordinates.
    CRect m_body;
    // x of the cut marks in the overlaps with the neighbours; none when 0.
    int m_nCutLeft = 0;
    int m_nCutRight = 0;
    // The Gantt sheet that also carries the resource curve.
    bool m_bResourceCurve = false;
    bool operator==(const SheetFrame &) const = default;
};

struct SheetPlan
{
    bool m_bMulti = false;
    int m_nScale = 1;              // logical units per day
    int m_nColumns = 1;            // sheets side by side
    int m_nRows = 1;               // sheets one under the other
    std::int64_t m_nTimeWidth = 0; // width of the time area over all sheets
    std::vector<SheetFrame> m_sheets;

    int Count() const { return static_cast<int>(m_sheets.size()); }
};

// What a chart needs to draw one sheet of several.
struct SheetView
{
    const SheetFrame &m_frame;
    const SheetPlan &m_plan;
    std::string m_strLabel; // "第 i 张 共 n 张"
};

// "第 i 张 共 n 张".
std::string SheetLabel(int number, int count);

// Units per day with the time area spread over sheetsWide sheets: as the one-page
// print scale, with the room of N sheets less N captions and N - 1 overlaps.
int MultiSheetScale(int drawableWidth, int captionWidth, int sheetsWide,
                    std::int64_t largestEarlyFinish);

// Chart rows that fit one sheet of the drawing of the display mode (at least 1).
std::int64_t SheetRowCapacity(DisplayMode mode, const PageGeometry &page);

// The sheets of the display mode of settings. PageOutput decides the single page's
// scale as before; the multi-sheet mode always fits the project to its sheets.
SheetPlan PlanSheets(const CKorimoDoc &doc, const ViewSettings &settings, const PageGeometry &page,
                     PageOutput output);

// Sheets laid out for the screen or a picture: side by side in their columns and one
// under the other in their rows, gap pixels apart, each sheet of the given size.
struct SheetTiling
{
    PixelSize m_sheet;
    int m_nGap = 0;

    PixelSize Total(const SheetPlan &plan) const;
    // Top-left pixel of the sheet at index.
    PixelSize Origin(const SheetPlan &plan, int index) const;
    // The sheet under a pixel, or -1 in a gap or outside.
    int SheetAt(const SheetPlan &plan, int x, int y) const;
};

// The height of the band at the top of a sheet that carries its date ruler (and the
// Gantt chart's headings), which the view keeps in sight while scrolling; 0 for a
// drawing without one.
int RulerBandHeight(DisplayMode mode);

// The cut marks of a sheet: short strokes across the top and bottom frame edges at
// the inner edges of the overlaps. Origin at the drawable area's corner.
void DrawCutMarks(CCanvas &dc, const SheetFrame &sheet, const PageGeometry &page);

} // namespace korimo

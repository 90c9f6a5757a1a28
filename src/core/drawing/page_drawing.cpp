/*
 * Paints a whole page or one sheet of a plan: it settles the scale, prepares the canvas and hands
 * over to the drawing of the display mode. DrawPage and DrawSheet both end in drawFramed, where a
 * null sheet means an undivided page. A page gets its scale from ChooseScale, a sheet takes the
 * one stored in its plan. The canvas changes lie between Save and Restore, so nothing may return
 * early between them.
 */
#include "core/drawing/page_drawing.h"

#include "core/drawing/double_code_network.h"
#include "core/drawing/draw.h"
#include "core/drawing/drawing_index.h"
#include "core/drawing/gantt_chart.h"
#include "core/drawing/single_code_chart.h"
#include "core/model/korimo_doc.h"

#include <algorithm>
#include <cstdint>

namespace korimo {

CFont DrawingFont()
{
    return CFont{"宋体", 220, 120, 500};
}

int ChooseScale(const CKorimoDoc &doc, const PageGeometry &page, PageOutput output)
{
    if (output == PageOutput::Screen)
        return ScreenScale(doc.m_nDateInterval);
    // Starting at 0 gives an empty list, or one with only negative finishes, a largest finish of
    // 0, which PrintScale still spreads over 20 days.
    std::int64_t largestFinish = 0;
    for (const CGongZuo &work : doc.m_works)
        largestFinish = std::max<std::int64_t>(largestFinish, work.m_nEarlyFinish);
    return PrintScale(page.m_nDrawableWidth, largestFinish);
}

namespace {

void drawFramed(CCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings,
                const PageGeometry &page, int scale, const SheetView *sheet, CDrawingIndex *index)
{
    // At function scope, so that it is still alive when the drawings below use the addresses
    // obtained through it.
    CDrawingIndex ownIndex;
    if (!index)
        index = &ownIndex;
    dc.Save();
    const PageOrigin origin = PageWindowOrigin(page);
    dc.SetWindowOrg({origin.x, origin.y});
    const CFont previousFont = dc.SelectFont(DrawingFont());
    CDraw().DrawFrame(dc, 0, 0, page.m_nDrawableWidth, page.m_nDrawableHeight);
    if (sheet)
        DrawCutMarks(dc, sheet->m_frame, page);

    switch (static_cast<DisplayMode>(settings.m_nDisplayMode)) {
    case DisplayMode::DoubleCode:
        DrawDoubleCodeChart(dc, doc, page, settings, scale, sheet, &index->Network(doc));
        break;
    case DisplayMode::SingleCode:
        DrawSingleCodeChart(dc, doc, page, settings, sheet,
                            &index->SingleCode(doc, settings.m_bShowAllPredecessors));
        break;
    case DisplayMode::Gantt:
        DrawGanttChart(dc, doc, page, settings, scale, sheet);
        break;
    }
    dc.SelectFont(previousFont);
    dc.Restore();
}

} // namespace

void DrawPage(CCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings,
              const PageGeometry &page, PageOutput output, CDrawingIndex *index)
{
    drawFramed(dc, doc, settings, page, ChooseScale(doc, page, output), nullptr, index);
}

void DrawSheet(CCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings,
               const PageGeometry &page, const SheetPlan &plan, int index,
               CDrawingIndex *drawingIndex)
{
    // Has to come before the element access below, which does no range check of its own.
    if (index < 0 || index >= plan.Count())
        return;
    if (!plan.m_bMulti) {
        drawFramed(dc, doc, settings, page, plan.m_nScale, nullptr, drawingIndex);
        return;
    }
    const SheetFrame &frame = plan.m_sheets[static_cast<std::size_t>(index)];
    const SheetView view{frame, plan, SheetLabel(frame.m_nNumber, plan.Count())};
    drawFramed(dc, doc, settings, page, plan.m_nScale, &view, drawingIndex);
}

} // namespace korimo

#include "core/drawing/page_drawing.h"

#include "core/drawing/double_code_network.h"
#include "core/drawing/draw.h"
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
    std::int64_t largestFinish = 0;
    for (const CGongZuo &work : doc.m_works)
        largestFinish = std::max<std::int64_t>(largestFinish, work.m_nEarlyFinish);
    return PrintScale(page.m_nDrawableWidth, largestFinish);
}

void DrawPage(CCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings,
              const PageGeometry &page, PageOutput output)
{
    dc.Save();
    const PageOrigin origin = PageWindowOrigin(page);
    dc.SetWindowOrg({origin.x, origin.y});
    const CFont previousFont = dc.SelectFont(DrawingFont());
    CDraw().DrawFrame(dc, 0, 0, page.m_nDrawableWidth, page.m_nDrawableHeight);

    const int scale = ChooseScale(doc, page, output);
    switch (static_cast<DisplayMode>(settings.m_nDisplayMode)) {
    case DisplayMode::DoubleCode:
        DrawDoubleCodeChart(dc, doc, page, settings, scale);
        break;
    case DisplayMode::SingleCode:
        DrawSingleCodeChart(dc, doc, page);
        break;
    case DisplayMode::Gantt:
        DrawGanttChart(dc, doc, page, settings, scale);
        break;
    }
    dc.SelectFont(previousFont);
    dc.Restore();
}

} // namespace korimo

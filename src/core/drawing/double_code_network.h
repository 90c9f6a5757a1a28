#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/network_metrics.h"
#include "core/drawing/page_geometry.h"
#include "core/model/view_settings.h"

namespace korimo {

class CKorimoDoc;

inline constexpr CPen kCriticalArrowPen{PenStyle::Solid, 40, {255, 0, 0}};
inline constexpr CPen kDummyArrowPen{PenStyle::Dot, 0, kBlack};
inline constexpr CColor kNetworkLabelColor{0, 128, 0};

// The time-scaled double-code network, display mode 1: title block, time ruler, then
// per work in list order its dummy arrows, arrow (with the start delay's zigzag),
// start and end nodes, name and duration, at the positions the analysis stored.
// Call with the origin at the drawable area's corner and the drawing font selected;
// the origin is left at the network's day 0, row 0. On a sheet of several only the
// works that reach the sheet are drawn, clipped to its body.
struct SheetView;
void DrawDoubleCodeChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                         const ViewSettings &settings, int scale, const SheetView *sheet = nullptr);

} // namespace korimo

#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"
#include "core/model/korimo_doc.h"
#include "core/model/view_settings.h"

namespace korimo {

// "显示总时差": the line from a non-critical bar's end to its latest finish.
inline constexpr CPen kTotalFloatPen{PenStyle::Solid, 0, {0, 128, 255}};

// The Gantt chart, display mode 3: the title block, a table of the works (number,
// name, duration) beside black bars from earliest start to earliest finish under a
// month and day ruler, and, when the settings show it, the resource curve below.
//
// Call with the origin at the drawable area's corner, the drawing font selected and
// the scale of the view (units per day). The origin is left 1000 lower, at the
// first work row. On a sheet of several the table shows the sheet's rows (numbered
// as in the whole list) and the time area its part of the axis, clipped.
struct SheetView;
void DrawGanttChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                    const ViewSettings &settings, int scale, const SheetView *sheet = nullptr);

} // namespace korimo

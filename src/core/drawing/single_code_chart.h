#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"
#include "core/model/korimo_doc.h"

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
void DrawSingleCodeChart(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page);

// The pen of the arrow into a critical work.
inline constexpr CPen kCriticalConnectorPen{PenStyle::Solid, 40, CColor{255, 0, 0}};

} // namespace korimo

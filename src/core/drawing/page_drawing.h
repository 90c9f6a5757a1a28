#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"
#include "core/drawing/sheet_layout.h"
#include "core/model/view_settings.h"

namespace korimo {

class CKorimoDoc;
class CDrawingIndex;

// The one font of every drawing: face 宋体, height 220, width 120, weight 500.
CFont DrawingFont();

int ChooseScale(const CKorimoDoc &doc, const PageGeometry &page, PageOutput output);

// One whole page as the view paints it: the window origin at the drawable area's
// corner, the drawing font, the page frame, then the drawing of the display mode
// (an unknown mode draws only the frame). The canvas's mapping of logical units to
// its device is set by the caller; its state is the same afterwards. An index kept
// for the document as it is now saves finding the works again; without one the
// drawing makes its own for this call.
void DrawPage(CCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings,
              const PageGeometry &page, PageOutput output, CDrawingIndex *index = nullptr);

// Sheet index (from 0) of plan, drawn as a page: the single page of a single-sheet
// plan is exactly DrawPage; a sheet of several adds its cut marks and its label and
// shows its part of the drawing.
void DrawSheet(CCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings,
               const PageGeometry &page, const SheetPlan &plan, int index,
               CDrawingIndex *drawingIndex = nullptr);

} // namespace korimo

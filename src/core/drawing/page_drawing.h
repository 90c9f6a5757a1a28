#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"
#include "core/model/view_settings.h"

namespace korimo {

class CKorimoDoc;

// Which scale rule applies: screen and pictures use 400 / interval, print and print
// preview fit the project to the page.
enum class PageOutput { Screen, Print };

// The one font of every drawing: face 宋体, height 220, width 120, weight 500.
CFont DrawingFont();

int ChooseScale(const CKorimoDoc &doc, const PageGeometry &page, PageOutput output);

// One whole page as the view paints it: the window origin at the drawable area's
// corner, the drawing font, the page frame, then the drawing of the display mode
// (an unknown mode draws only the frame). The canvas's mapping of logical units to
// its device is set by the caller; its state is the same afterwards.
void DrawPage(CCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings,
              const PageGeometry &page, PageOutput output);

} // namespace korimo

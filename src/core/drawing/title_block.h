#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"

namespace korimo {

class CKorimoDoc;

// The strip of particulars along the bottom of every drawing: ten 1600-wide columns
// of captions and values at the right, the project name in the cell left of them.
// Drawn with the origin at the drawable area's corner; leaves the canvas state as
// it found it.
void DrawTitleBlock(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page);

} // namespace korimo

#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"

#include <string_view>

namespace korimo {

class CKorimoDoc;

// The strip of particulars along the bottom of every drawing: ten 1600-wide columns
// of captions and values at the right, the project name in the cell left of them.
// Drawn with the origin at the drawable area's corner; leaves the canvas state as
// it found it. A sheet of several passes its label ("第 i 张 共 n 张"): the title cell
// is then split, the project name above the label.
void DrawTitleBlock(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page,
                    std::string_view sheetLabel = {});

} // namespace korimo

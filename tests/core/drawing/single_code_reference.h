#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"
#include "core/model/korimo_doc.h"

namespace korimo {

// The former single-code chart drawing, call for call.
void DrawSingleCodeChartReference(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page);

} // namespace korimo

#pragma once

#include "core/drawing/canvas.h"

#include <QFont>

#include <string_view>

namespace korimo {

// The advance of text in qfont (the Qt font made for font), truncated to whole
// logical units. Each paint measures the names it lays out, the same names at
// every paint: widths are kept per font and text (on the one GUI thread).
int MeasuredTextWidth(const CFont &font, const QFont &qfont, std::string_view text);

} // namespace korimo

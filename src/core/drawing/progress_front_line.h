#pragma once

#include "core/drawing/canvas.h"
#include "core/model/view_settings.h"
#include "core/progress/progress_points.h"

#include <vector>

namespace korimo {

class CKorimoDoc;

inline constexpr int kFrontLinePenWidth = 20;
// Not the critical arrows' 40, so a red mark is never taken for an arrow.
inline constexpr int kCheckMarkPenWidth = 30;

// The vertices of one check's front line in network coordinates: from the check
// date under the time ruler, through each work's point from the top row to the
// bottom one (left to right within a row), to the check date below the network.
std::vector<CPoint> FrontLinePoints(const CKorimoDoc &doc, const CheckEvaluation &evaluation,
                                    int scale);

// The front line (实际进度前锋线) of every visible check as a dash-dot polyline in
// its colour, and its check date marked across the time ruler. Draws nothing when
// the view hides front lines. Call with the origin at the network's day 0, row 0.
void DrawProgressFrontLines(CCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings,
                            int scale);

} // namespace korimo

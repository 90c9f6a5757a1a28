#pragma once

#include "core/drawing/canvas.h"
#include "core/model/korimo_doc.h"

#include <cstdint>

namespace korimo {

// What the Gantt chart hands its curve: the shared time axis, how far its rows go and
// how the amounts are spread.
struct ResourceCurveAxes
{
    int m_nScale = 0;            // logical units per day
    int m_nInterval = 1;         // date interval in days, already made safe (1 .. 400)
    std::int64_t m_nDaySpan = 0; // D, the days the ruler covers
    std::int64_t m_nRowCount = 0;
    int m_nDrawableHeight = 0;
    // 资源曲线按最早时间: over the working days of the bars, not earliest start to
    // latest finish.
    bool m_bByEarliestTimes = false;
    // On a sheet of several: the time axis moved left by this many units, and the
    // right edge of the sheet's time area. 0 and none on the single page.
    std::int64_t m_nShiftX = 0;
    int m_nClipRight = 0;
};

// Labels of the value axis that have room when neighbours are spacing units apart
// and a label is labelHeight high: every 1st, 2nd, 5th, 10th ...
int ValueLabelThinning(double spacing, int labelHeight);

// The consumption curve of the first shown resource of the library under the Gantt
// rows, with its value axis, labels, title and dotted grid. Call with the Gantt rows'
// origin (1000 below the drawable area's corner). Draws nothing without a shown
// resource or without any consumption above zero.
void DrawResourceCurve(CCanvas &dc, const CKorimoDoc &doc, const ResourceCurveAxes &axes);

inline constexpr CPen kCurveGridPen{PenStyle::Dot, 0, kBlack};

} // namespace korimo

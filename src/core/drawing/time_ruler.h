#pragma once

#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"

namespace korimo {

class CKorimoDoc;

// The horizontal axis of a dated drawing: day 0 lies at m_nOriginX, a day is
// m_nScale units wide, and a tick stands every m_nInterval days.
struct RulerAxis
{
    int m_nOriginX = 0;
    int m_nScale = 1;
    int m_nInterval = 1;

    long long Step() const { return static_cast<long long>(m_nInterval) * m_nScale; }
    // x of tick k (k = 1, 2, ...).
    long long TickX(long long k) const { return m_nOriginX + k * Step(); }
};

inline constexpr CColor kRulerTextColor{128, 128, 0};

// Number of ticks strictly left of drawableWidth.
long long RulerTickCount(const RulerAxis &axis, int drawableWidth);
// The days the ruler covers: tick count x interval.
long long RulerDaySpan(const RulerAxis &axis, int drawableWidth);

// Month cells "%d年%d月" from the start date's month to the day span, between top and
// bottom, with a rule at each month end that lies within the span.
void DrawRulerMonthRow(CCanvas &dc, double startDate, const RulerAxis &axis, long long span,
                       int top, int bottom);
// Day-of-month cells at every tick before the span's end; each rule runs from top
// to ruleBottom (the Gantt chart carries them through its rows).
void DrawRulerDayRow(CCanvas &dc, double startDate, const RulerAxis &axis, long long span, int top,
                     int bottom, int ruleBottom);

// The three-row ruler above the double-code network. On return the text colour is
// black and logical (0, 0) lies at (2000, 2000) of the drawable area: the network's
// day 0, row 0.
void DrawTimeRuler(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page, int scale);

} // namespace korimo

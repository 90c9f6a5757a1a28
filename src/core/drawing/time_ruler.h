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

// The x range a ruler row of one sheet draws in; its cells are cut to it.
struct RulerWindow
{
    long long m_nLeft = 0;
    long long m_nRight = 0;
};

// Room left between two neighbouring labels of a ruler row.
inline constexpr int kRulerLabelGap = 40;

// Every how many ticks a label of labelWidth (gap included) has room when ticks are
// step apart: 1 while it fits, else 2, 5, 10, 20, 50, 100 ...
long long TickThinning(long long step, long long labelWidth);

// Number of ticks strictly left of drawableWidth.
long long RulerTickCount(const RulerAxis &axis, int drawableWidth);
// The days the ruler covers: tick count x interval.
long long RulerDaySpan(const RulerAxis &axis, int drawableWidth);

// Month cells "%d年%d月" from the start date's month to the day span, between top and
// bottom, with a rule at each month end that lies within the span.
void DrawRulerMonthRow(CCanvas &dc, double startDate, const RulerAxis &axis, long long span,
                       int top, int bottom, const RulerWindow *window = nullptr);
// Day-of-month cells at every tick before the span's end; each rule runs from top
// to ruleBottom (the Gantt chart carries them through its rows). When the day
// labels would not fit between two ticks, only every 2nd, 5th, 10th ... tick gets a
// cell and a rule.
void DrawRulerDayRow(CCanvas &dc, double startDate, const RulerAxis &axis, long long span, int top,
                     int bottom, int ruleBottom, const RulerWindow *window = nullptr);
// The thinning of the day row in the current font.
long long DayRowThinning(const CCanvas &dc, const RulerAxis &axis);

// The three-row ruler above the double-code network. On return the text colour is
// black and logical (0, 0) lies at (2000, 2000) of the drawable area: the network's
// day 0, row 0. On a sheet of several the ruler shows the sheet's part of the time
// axis over the span of all sheets, and the origin is moved by the sheet's shift.
struct SheetView;
void DrawTimeRuler(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page, int scale,
                   const SheetView *sheet = nullptr);

} // namespace korimo

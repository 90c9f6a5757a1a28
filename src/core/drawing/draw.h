#pragma once

#include "core/drawing/canvas.h"

namespace korimo {

// The geometric operations the three drawings share. Every stroke uses the pen
// current in the canvas; nothing selects a pen or changes the canvas state apart
// from the current position. Arrowheads are open, 100 long and 100 wide each side.
class CDraw
{
public:
    static constexpr CColor kWavyColor{0, 128, 255};

    void DrawLine(CCanvas &dc, int x1, int y1, int x2, int y2) const;
    // Closed outline as one connected path from the top-left corner, clockwise.
    void DrawFrame(CCanvas &dc, int left, int top, int right, int bottom) const;
    // Work arrow of the double-code network: vertical run at x1, then horizontal
    // along y2, head with its tip 200 before (x2, y2), on the end node's rim.
    void DrawWorkArrow(CCanvas &dc, int x1, int y1, int x2, int y2) const;
    // Dummy arrow between two node centres, bending through the middle height.
    void DrawDummyArrow(CCanvas &dc, int x1, int y1, int x2, int y2) const;
    // The same dummy arrow with its horizontal run drawn as DrawWavyLine (free float on
    // a time-scaled network), plotted only from waveFrom to waveTo at the run's height:
    // the visible part of the run from x1 to x2 (pass x1 and x2 for all of it). The
    // vertical runs and the head use the current pen.
    void DrawWavyDummyArrow(CCanvas &dc, int x1, int y1, int x2, int y2, int waveFrom,
                            int waveTo) const;
    // Arrow between two single-code box centres.
    void DrawConnector(CCanvas &dc, int x1, int y1, int x2, int y2) const;
    // Triangle wave of period 200 and height 100 below the segment, plotted as pixels
    // from the start point up to, not including, the end point.
    void DrawWavyLine(CCanvas &dc, int x1, int y1, int x2, int y2) const;

    // Stored dates (days since 1899-12-30); the time of day is dropped.
    void SetMonthEnd(double &date) const;
    void SetNextMonthStart(double &date) const;

private:
    // The head of a dummy arrow that ends on a vertical run at x2, going from y1 to y2.
    void dummyHead(CCanvas &dc, int x2, int y1, int y2) const;
};

} // namespace korimo

/*
 * Builds the drawings' arrows, frames and waves from MoveTo/LineTo strokes and single pixels, and
 * moves stored dates to a month's end or the next month's start. The arrow methods work out their
 * corner points, draw each straight run through DrawLine and finish with an open head whose tip is
 * pulled back from the target's centre to its edge. CDraw carries nothing from one call to the
 * next, so the canvas decides pen and clipping.
 */
#include "core/drawing/draw.h"

#include "core/drawing/network_metrics.h"
#include "core/model/ole_date.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace korimo {

namespace {

constexpr int kHeadLength = 100;
constexpr int kHeadHalfWidth = 100;
constexpr int kBoxHalfWidth = 600;
constexpr int kBoxHalfHeight = 500;

void headRight(const CDraw &draw, CCanvas &dc, int tipX, int tipY)
{
    draw.DrawLine(dc, tipX - kHeadLength, tipY - kHeadHalfWidth, tipX, tipY);
    draw.DrawLine(dc, tipX - kHeadLength, tipY + kHeadHalfWidth, tipX, tipY);
}

// Nothing for a stored date that is no day (not a number, out of range); the
// helpers then leave it as it is.
std::optional<OleDate::Ymd> dateOf(double date)
{
    const auto day = OleDate::wholeDay(date);
    if (!day)
        return std::nullopt;
    return OleDate::ymdFromDay(*day);
}

} // namespace

void CDraw::DrawLine(CCanvas &dc, int x1, int y1, int x2, int y2) const
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void CDraw::DrawFrame(CCanvas &dc, int left, int top, int right, int bottom) const
{
    dc.MoveTo(left, top);
    dc.LineTo(right, top);
    dc.LineTo(right, bottom);
    dc.LineTo(left, bottom);
    dc.LineTo(left, top);
}

void CDraw::DrawWorkArrow(CCanvas &dc, int x1, int y1, int x2, int y2) const
{
    // On one row the vertical run would have no length, so only the horizontal run and the head
    // are drawn.
    if (y1 != y2)
        DrawLine(dc, x1, y1, x1, y2);
    DrawLine(dc, x1, y2, x2, y2);
    headRight(*this, dc, x2 - kNodeRadius, y2);
}

void CDraw::DrawDummyArrow(CCanvas &dc, int x1, int y1, int x2, int y2) const
{
    if (y1 == y2) {
        DrawLine(dc, x1, y1, x2, y2);
        headRight(*this, dc, x2 - kNodeRadius, y2);
        return;
    }
    // Half way between the rows: from y 0 to y 1000 the horizontal run lies at 500.
    const int middle = (y1 + y2) / 2;
    DrawLine(dc, x1, y1, x1, middle);
    DrawLine(dc, x1, middle, x2, middle);
    DrawLine(dc, x2, middle, x2, y2);
    dummyHead(dc, x2, y1, y2);
}

void CDraw::DrawWavyDummyArrow(CCanvas &dc, int x1, int y1, int x2, int y2, int waveFrom,
                               int waveTo) const
{
    if (y1 == y2) {
        DrawWavyLine(dc, waveFrom, y1, waveTo, y2);
        headRight(*this, dc, x2 - kNodeRadius, y2);
        return;
    }
    // The vertical runs stay at x1 and x2 even when the wave between them is cut to the page.
    const int middle = (y1 + y2) / 2;
    DrawLine(dc, x1, y1, x1, middle);
    DrawWavyLine(dc, waveFrom, middle, waveTo, middle);
    DrawLine(dc, x2, middle, x2, y2);
    dummyHead(dc, x2, y1, y2);
}

void CDraw::dummyHead(CCanvas &dc, int x2, int y1, int y2) const
{
    // The last run comes from the y1 side, so the tip stops one node radius short of y2 on that
    // side and the strokes open back towards y1. Both callers have already dealt with equal
    // heights.
    if (y2 > y1) {
        const int tipY = y2 - kNodeRadius;
        DrawLine(dc, x2 - kHeadHalfWidth, tipY - kHeadLength, x2, tipY);
        DrawLine(dc, x2 + kHeadHalfWidth, tipY - kHeadLength, x2, tipY);
    } else {
        const int tipY = y2 + kNodeRadius;
        DrawLine(dc, x2 - kHeadHalfWidth, tipY + kHeadLength, x2, tipY);
        DrawLine(dc, x2 + kHeadHalfWidth, tipY + kHeadLength, x2, tipY);
    }
}

void CDraw::DrawConnector(CCanvas &dc, int x1, int y1, int x2, int y2) const
{
    // On one row the line joins facing sides: centres at 0 and 2000 give a line from 600 to 1400.
    // Otherwise it leaves through the edge 500 below the first centre, turns at y2 and enters the
    // second box from the left.
    if (y1 == y2) {
        DrawLine(dc, x1 + kBoxHalfWidth, y1, x2 - kBoxHalfWidth, y2);
    } else {
        DrawLine(dc, x1, y1 + kBoxHalfHeight, x1, y2);
        DrawLine(dc, x1, y2, x2 - kBoxHalfWidth, y2);
    }
    headRight(*this, dc, x2 - kBoxHalfWidth, y2);
}

void CDraw::DrawWavyLine(CCanvas &dc, int x1, int y1, int x2, int y2) const
{
    // A digital differential analyser along the major axis: every point from the
    // start up to the end, end excluded, one per unit of the longer extent.
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    // Equal end points give zero steps, so the loop that divides by steps never runs and nothing
    // is plotted; a wave wholly off the page arrives in that form.
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    constexpr int kPeriodHalf = 100;
    for (long long i = 0; i < steps; ++i) {
        // Rounded to the nearest point, halves away from the start.
        const long long x = x1 + (2 * dx * i + (dx >= 0 ? steps : -steps)) / (2 * steps);
        const long long y = y1 + (2 * dy * i + (dy >= 0 ? steps : -steps)) / (2 * steps);
        // The phase counts from x1, so a caller that cuts the near end must move it by whole
        // periods of 200 or the wave shifts. Going right, d = 130 gives k = 1, r = 30 and a height
        // of 70.
        const long long d = x - x1;
        const long long k = d / kPeriodHalf;
        const long long r = d % kPeriodHalf;
        const long long wave = k % 2 == 0 ? r : kPeriodHalf - r;
        dc.SetPixel(static_cast<int>(x), static_cast<int>(y + wave), kWavyColor);
    }
}

void CDraw::SetMonthEnd(double &date) const
{
    auto ymd = dateOf(date);
    if (!ymd)
        return;
    ymd->day = OleDate::daysInMonth(ymd->year, ymd->month);
    date = OleDate::fromYmd(*ymd);
}

void CDraw::SetNextMonthStart(double &date) const
{
    auto ymd = dateOf(date);
    if (!ymd)
        return;
    const std::chrono::year_month next =
        std::chrono::year{ymd->year} / std::chrono::month{static_cast<unsigned>(ymd->month)} +
        std::chrono::months{1};
    // Adding a month in chrono carries into the year, so any day of December 2023 becomes 1
    // January 2024.
    date = OleDate::fromYmd(
        {static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())), 1});
}

} // namespace korimo

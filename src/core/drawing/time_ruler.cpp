/*
 * Draws the dated ruler above a network: tick numbers, month cells and day cells. DrawTimeRuler
 * builds a RulerAxis, derives tick count and day span from it, then passes axis, span and an
 * optional sheet window to the month and day rows. Both rows count days from the day before the
 * start date, so the end of project day n lies n days right of the origin. TickThinning decides
 * how many ticks share a label, and the ticks and the day row use the same result. The window
 * origin moves only after the whole ruler is drawn, since the ruler is measured from the drawable
 * corner.
 */
#include "core/drawing/time_ruler.h"

#include "core/drawing/draw.h"
#include "core/drawing/logical_coord.h"
#include "core/drawing/network_metrics.h"
#include "core/drawing/sheet_layout.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace korimo {

namespace {

constexpr int kRowHeight = 500;

// The day before the start date, at midnight: day 0 of the project.
std::optional<std::int64_t> dayZero(double startDate)
{
    const auto start = OleDate::wholeDay(startDate);
    // Without a usable start date both date rows return before drawing, while the tick numbers,
    // which need no date, still appear.
    if (!start)
        return std::nullopt;
    // With a start on the 10th this is the 9th, so at interval 1 tick 1 closes the cell of the
    // 10th.
    return *start - 1;
}

// Positions are computed in 64 bits, so a long span times a large scale keeps its value until it
// is narrowed here for an int coordinate.
int toInt(long long value)
{
    return ClampLogical(static_cast<std::int64_t>(value));
}

} // namespace

long long RulerTickCount(const RulerAxis &axis, int drawableWidth)
{
    const long long room = static_cast<long long>(drawableWidth) - axis.m_nOriginX;
    if (room <= 0 || axis.Step() <= 0)
        return 0;
    // The minus one keeps out a tick exactly on the right edge: room 1000 at step 100 gives 999 /
    // 100 = 9, not 10.
    return (room - 1) / axis.Step();
}

long long RulerDaySpan(const RulerAxis &axis, int drawableWidth)
{
    // Days after the last counted tick are left out: 9 ticks of 5 days cover 45 days, even if part
    // of a tenth step would fit.
    return RulerTickCount(axis, drawableWidth) * axis.m_nInterval;
}

long long TickThinning(long long step, long long labelWidth)
{
    if (step <= 0)
        return 1;
    static constexpr long long kSeries[] = {1, 2, 5};
    for (long long decade = 1; decade <= 1'000'000'000LL; decade *= 10) {
        // Candidates grow as 1, 2, 5, 10, 20, so the first that fits is the densest. With step 30
        // and label width 130, 30 and 60 are too narrow and 150 fits, giving 5.
        for (const long long factor : kSeries) {
            if (step * factor * decade >= labelWidth)
                return factor * decade;
        }
    }
    return 1'000'000'000LL;
}

long long DayRowThinning(const CCanvas &dc, const RulerAxis &axis)
{
    // "30" stands in for every day label, so the thinning depends on font and step, not on the
    // dates shown.
    return TickThinning(axis.Step(), dc.TextWidth("30") + kRulerLabelGap);
}

void DrawRulerMonthRow(CCanvas &dc, double startDate, const RulerAxis &axis, long long span,
                       int top, int bottom, const RulerWindow *window)
{
    const auto zero = dayZero(startDate);
    if (!zero)
        return;
    const CDraw draw;
    const auto x = [&](long long days) { return toInt(axis.m_nOriginX + axis.m_nScale * days); };
    // A sheet's cells are cut to its window; a cell wholly outside it is left out.
    // On sheets a month too narrow for "2026年1月" is written "1月", or "1".
    const auto cell = [&](const OleDate::Ymd &ymd, long long from, long long to) {
        long long left = x(from);
        long long right = x(to);
        std::string label = std::to_string(ymd.year) + "年" + std::to_string(ymd.month) + "月";
        if (window) {
            left = std::max(left, window->m_nLeft);
            right = std::min(right, window->m_nRight);
            if (right <= left)
                return;
            // The width is tested after the cut, so a month split between two sheets may carry a
            // shorter label on its narrow part.
            if (dc.TextWidth(label) > right - left)
                label = std::to_string(ymd.month) + "月";
            if (dc.TextWidth(label) > right - left)
                label = std::to_string(ymd.month);
        }
        dc.DrawText(label, {toInt(left), top, toInt(right), bottom}, kTextCell);
    };
    const double t = static_cast<double>(*zero);
    double monthEnd = t;
    // SetMonthEnd changes its argument in place; the loop relies on monthEnd holding the end of
    // the current month at the top of each pass.
    draw.SetMonthEnd(monthEnd);
    long long covered = 0;
    for (;;) {
        // Cells run left to right, so once one would start at the window's right edge no later
        // month can be visible.
        if (window && x(covered) >= window->m_nRight)
            return;
        // Days from day 0 to the month end: a start on 10 January has day 0 on the 9th, so 31
        // January gives 22 and the rule closes that day.
        const auto v = static_cast<long long>(monthEnd - t);
        const OleDate::Ymd ymd = OleDate::ymdFromDay(static_cast<std::int64_t>(monthEnd));
        // The last month is cut at the span and gets no rule, because its end lies beyond the
        // ruler.
        if (v > span) {
            cell(ymd, covered, span);
            return;
        }
        cell(ymd, covered, v);
        // The comparisons are strict, so a month end on the window's edge draws no rule there.
        if (!window || (x(v) > window->m_nLeft && x(v) < window->m_nRight))
            draw.DrawLine(dc, x(v), top, x(v), bottom);
        covered = v;
        const double previous = monthEnd;
        draw.SetNextMonthStart(monthEnd);
        draw.SetMonthEnd(monthEnd);
        if (!(monthEnd > previous)) // past the last representable date
            return;
    }
}

void DrawRulerDayRow(CCanvas &dc, double startDate, const RulerAxis &axis, long long span, int top,
                     int bottom, int ruleBottom, const RulerWindow *window)
{
    const auto zero = dayZero(startDate);
    if (!zero)
        return;
    const CDraw draw;
    const long long step = axis.Step();
    if (step <= 0)
        return;
    const long long every = DayRowThinning(dc, axis);
    long long first = every;
    // Starts at the last labelled tick at or before the window instead of walking from day 0. With
    // 10000 units hidden, step 100 and every 5, this is 100; dividing and multiplying by every
    // keeps the labelled ticks the same on all sheets.
    if (window && window->m_nLeft > axis.m_nOriginX)
        first = std::max(every, (window->m_nLeft - axis.m_nOriginX) / step / every * every);
    for (long long k = first; k * axis.m_nInterval < span; k += every) {
        // The label is the date of the cell's last day: start on the 10th, interval 5, tick 1
        // gives the 9th + 5 = the 14th.
        const std::int64_t day = *zero + k * axis.m_nInterval;
        if (day > OleDate::kMaxDay)
            return;
        const long long xk = axis.TickX(k);
        // A cell reaches back over all the ticks it stands for, so thinned cells still join
        // without gaps.
        long long left = xk - every * step;
        long long right = xk;
        if (window) {
            if (left >= window->m_nRight)
                return;
            left = std::max(left, window->m_nLeft);
            right = std::min(right, window->m_nRight);
            if (right <= left)
                continue;
        }
        dc.DrawText(std::to_string(OleDate::ymdFromDay(day).day),
                    {toInt(left), top, toInt(right), bottom}, kTextCell);
        if (!window || (xk > window->m_nLeft && xk < window->m_nRight))
            draw.DrawLine(dc, toInt(xk), top, toInt(xk), ruleBottom);
    }
}

void DrawTimeRuler(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page, int scale,
                   const SheetView *sheet)
{
    const int wd = page.m_nDrawableWidth;
    const std::int64_t shift = sheet ? sheet->m_frame.m_nShiftX : 0;
    // A later sheet moves day 0 left by its shift, possibly below zero; the caption column stays
    // in place.
    const RulerAxis axis{toInt(kRulerCaptionWidth - shift), scale,
                         SafeDateInterval(doc.m_nDateInterval)};
    const CDraw draw;

    dc.SetTextColor(kRulerTextColor);
    draw.DrawLine(dc, kRulerCaptionWidth, 0, kRulerCaptionWidth, 3 * kRowHeight);
    for (int row = 1; row <= 3; ++row)
        draw.DrawLine(dc, 0, row * kRowHeight, wd, row * kRowHeight);
    dc.DrawText("工程标尺", {0, 0, kRulerCaptionWidth, kRowHeight}, kTextCell);
    dc.DrawText("年.月", {0, kRowHeight, kRulerCaptionWidth, 2 * kRowHeight}, kTextCell);
    dc.DrawText("日", {0, 2 * kRowHeight, kRulerCaptionWidth, 3 * kRowHeight}, kTextCell);

    // The whole axis's ticks: one page's width, or the time area of all sheets.
    const RulerAxis whole{kRulerCaptionWidth, scale, axis.m_nInterval};
    // The count ignores the sheet's shift, so number width, thinning and span agree across all
    // sheets of one drawing.
    const long long ticks =
        sheet ? RulerTickCount(whole, toInt(kRulerCaptionWidth + sheet->m_plan.m_nTimeWidth))
              : RulerTickCount(axis, wd);
    const RulerWindow window{kRulerCaptionWidth, wd};
    const RulerWindow *cut = sheet ? &window : nullptr;
    const long long step = axis.Step();
    const long long minorEvery = DayRowThinning(dc, axis);
    // The last tick has the largest number and so the most digits; room for it is room for the
    // others.
    const std::string widest = std::to_string(ticks * axis.m_nInterval);
    // Numbers stand at least 10 ticks apart. With step 30 and a needed width of 440, 300 is too
    // narrow and 600 fits, so the factor is 2 and every 20th tick is numbered.
    const long long majorEvery =
        10 * TickThinning(10 * step, dc.TextWidth(widest) + kRulerLabelGap);
    long long first = 1;
    // Skips the ticks hidden left of the caption column; the step test also guards the division.
    if (sheet && step > 0)
        first = std::max(1LL, (kRulerCaptionWidth - axis.m_nOriginX) / step);
    for (long long k = first; k <= ticks; ++k) {
        const long long x = axis.TickX(k);
        if (sheet && x >= wd)
            break;
        if (sheet && x <= kRulerCaptionWidth)
            continue;
        const int xk = toInt(x);
        // Tested before the minor case, since a tick may satisfy both. The stroke is broken
        // between 150 and 350 to leave room for the number centred on it.
        if (k % majorEvery == 0) {
            draw.DrawLine(dc, xk, 0, xk, 150);
            draw.DrawLine(dc, xk, 350, xk, kRowHeight);
            const std::string number = std::to_string(k * axis.m_nInterval);
            const int half = dc.TextWidth(number) / 2;
            dc.DrawText(number, {xk - half, 0, xk + half, kRowHeight}, kTextCell);
        } else if (k % minorEvery == 0) {
            draw.DrawLine(dc, xk, 0, xk, 80);
            draw.DrawLine(dc, xk, 440, xk, kRowHeight);
        }
    }
    const long long span = ticks * axis.m_nInterval;
    DrawRulerMonthRow(dc, doc.m_dtStart, axis, span, kRowHeight, 2 * kRowHeight, cut);
    DrawRulerDayRow(dc, doc.m_dtStart, axis, span, 2 * kRowHeight, 3 * kRowHeight, 3 * kRowHeight,
                    cut);

    const std::int64_t firstRowY = sheet ? std::int64_t{kRowPitch} * sheet->m_frame.m_nFirstRow : 0;
    // A negative window origin moves logical (0, 0) right and down. Adding the shift and the first
    // row's y brings this sheet's part of the network under the ruler.
    dc.SetWindowOrg({toInt(-page.m_nLeftMargin - kRulerCaptionWidth + shift),
                     toInt(-page.m_nTopMargin - kNetworkOriginY + firstRowY)});
    dc.SetTextColor(kBlack);
}

} // namespace korimo

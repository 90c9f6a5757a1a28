#include "core/drawing/time_ruler.h"

#include "core/drawing/draw.h"
#include "core/drawing/network_metrics.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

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
    if (!start)
        return std::nullopt;
    return *start - 1;
}

int toInt(long long value)
{
    return static_cast<int>(value);
}

} // namespace

long long RulerTickCount(const RulerAxis &axis, int drawableWidth)
{
    const long long room = static_cast<long long>(drawableWidth) - axis.m_nOriginX;
    if (room <= 0 || axis.Step() <= 0)
        return 0;
    return (room - 1) / axis.Step();
}

long long RulerDaySpan(const RulerAxis &axis, int drawableWidth)
{
    return RulerTickCount(axis, drawableWidth) * axis.m_nInterval;
}

void DrawRulerMonthRow(CCanvas &dc, double startDate, const RulerAxis &axis, long long span,
                       int top, int bottom)
{
    const auto zero = dayZero(startDate);
    if (!zero)
        return;
    const CDraw draw;
    const auto x = [&](long long days) { return toInt(axis.m_nOriginX + axis.m_nScale * days); };
    const double t = static_cast<double>(*zero);
    double monthEnd = t;
    draw.SetMonthEnd(monthEnd);
    long long covered = 0;
    for (;;) {
        const auto v = static_cast<long long>(monthEnd - t);
        const OleDate::Ymd ymd = OleDate::ymdFromDay(static_cast<std::int64_t>(monthEnd));
        const std::string label =
            std::to_string(ymd.year) + "年" + std::to_string(ymd.month) + "月";
        if (v > span) {
            dc.DrawText(label, {x(covered), top, x(span), bottom}, kTextCell);
            return;
        }
        dc.DrawText(label, {x(covered), top, x(v), bottom}, kTextCell);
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
                     int bottom, int ruleBottom)
{
    const auto zero = dayZero(startDate);
    if (!zero)
        return;
    const CDraw draw;
    const long long step = axis.Step();
    for (long long k = 1; k * axis.m_nInterval < span; ++k) {
        const std::int64_t day = *zero + k * axis.m_nInterval;
        if (day > OleDate::kMaxDay)
            return;
        const int xk = toInt(axis.TickX(k));
        dc.DrawText(std::to_string(OleDate::ymdFromDay(day).day),
                    {toInt(xk - step), top, xk, bottom}, kTextCell);
        draw.DrawLine(dc, xk, top, xk, ruleBottom);
    }
}

void DrawTimeRuler(CCanvas &dc, const CKorimoDoc &doc, const PageGeometry &page, int scale)
{
    const int wd = page.m_nDrawableWidth;
    const RulerAxis axis{kRulerCaptionWidth, scale, SafeDateInterval(doc.m_nDateInterval)};
    const CDraw draw;

    dc.SetTextColor(kRulerTextColor);
    draw.DrawLine(dc, kRulerCaptionWidth, 0, kRulerCaptionWidth, 3 * kRowHeight);
    for (int row = 1; row <= 3; ++row)
        draw.DrawLine(dc, 0, row * kRowHeight, wd, row * kRowHeight);
    dc.DrawText("工程标尺", {0, 0, kRulerCaptionWidth, kRowHeight}, kTextCell);
    dc.DrawText("年.月", {0, kRowHeight, kRulerCaptionWidth, 2 * kRowHeight}, kTextCell);
    dc.DrawText("日", {0, 2 * kRowHeight, kRulerCaptionWidth, 3 * kRowHeight}, kTextCell);

    const long long ticks = RulerTickCount(axis, wd);
    for (long long k = 1; k <= ticks; ++k) {
        const int xk = toInt(axis.TickX(k));
        if (k % 10 != 0) {
            draw.DrawLine(dc, xk, 0, xk, 80);
            draw.DrawLine(dc, xk, 440, xk, kRowHeight);
        } else {
            draw.DrawLine(dc, xk, 0, xk, 150);
            draw.DrawLine(dc, xk, 350, xk, kRowHeight);
            const std::string number = std::to_string(k * axis.m_nInterval);
            const int half = dc.TextWidth(number) / 2;
            dc.DrawText(number, {xk - half, 0, xk + half, kRowHeight}, kTextCell);
        }
    }
    const long long span = ticks * axis.m_nInterval;
    DrawRulerMonthRow(dc, doc.m_dtStart, axis, span, kRowHeight, 2 * kRowHeight);
    DrawRulerDayRow(dc, doc.m_dtStart, axis, span, 2 * kRowHeight, 3 * kRowHeight, 3 * kRowHeight);

    dc.SetWindowOrg({-page.m_nLeftMargin - kNetworkOriginX, -page.m_nTopMargin - kNetworkOriginY});
    dc.SetTextColor(kBlack);
}

} // namespace korimo

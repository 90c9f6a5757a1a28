#include "core/drawing/resource_curve.h"

#include "core/drawing/draw.h"
#include "core/drawing/logical_coord.h"
#include "core/drawing/page_geometry.h"
#include "core/drawing/resource_usage.h"
#include "core/model/number_text.h"
#include "core/model/working_calendar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace korimo {

namespace {

constexpr int kAxisX = 4000;
constexpr int kHead = 100;
// A walk of tenths up to 1.5 x peak gives 16 labels; the bound only matters for a
// peak so small that its tenth rounds to zero.
constexpr int kMaxValueLabels = 32;
// A label's cell is 200 high; the drawing font's glyphs are 220.
constexpr int kValueLabelHeight = 220;

// The baseline u, the axis top v and the units per amount sy, in the single
// precision the values themselves carry.
class CValueScale
{
public:
    CValueScale(std::int64_t baseline, std::int64_t top, float peak)
        : m_nBaseline(baseline), m_nTop(top)
    {
        const float perAmount = static_cast<float>(baseline - top) / peak * 2.0f / 3.0f;
        m_fUnitsPerAmount =
            std::isnan(perAmount)
                ? 0.0f
                : static_cast<float>(std::trunc(std::clamp<double>(perAmount, INT_MIN, INT_MAX)));
    }

    int Baseline() const { return ClampLogical(m_nBaseline); }
    int Top() const { return ClampLogical(m_nTop); }
    int Y(float amount) const
    {
        return ClampLogical(
            static_cast<double>(static_cast<float>(m_nBaseline) - m_fUnitsPerAmount * amount));
    }

private:
    std::int64_t m_nBaseline;
    std::int64_t m_nTop;
    float m_fUnitsPerAmount = 0.0f;
};

void DrawAxes(CCanvas &dc, const CDraw &draw, const CValueScale &scale, int timeEnd)
{
    const int u = scale.Baseline();
    const int v = scale.Top();
    draw.DrawLine(dc, kAxisX, v, kAxisX, u);
    draw.DrawLine(dc, kAxisX - kHead, v + kHead, kAxisX, v);
    draw.DrawLine(dc, kAxisX + kHead, v + kHead, kAxisX, v);
    // On a later sheet the axis may have ended on an earlier one.
    if (timeEnd < kAxisX) {
        draw.DrawLine(dc, kAxisX, u, kAxisX, u);
        return;
    }
    draw.DrawLine(dc, kAxisX, u, timeEnd, u);
    draw.DrawLine(dc, timeEnd - kHead, u - kHead, timeEnd, u);
    draw.DrawLine(dc, timeEnd - kHead, u + kHead, timeEnd, u);
}

// Ticks and labels at 0, 0.1, 0.2 ... of the peak while the running sum stays within
// 1.5 x peak; the tick sits at the value rounded to single precision, the label shows
// the sum before rounding.
// When the band is low the labels would pile up; only every n-th is written then,
// the ticks all stay.
void DrawValueLabels(CCanvas &dc, const CDraw &draw, const CValueScale &scale, float peak)
{
    const float step = peak * 0.1f;
    const double top = static_cast<double>(peak) * 1.5;
    const int every = ValueLabelThinning(
        std::abs(static_cast<double>(scale.Y(0.0f)) - static_cast<double>(scale.Y(step))),
        kValueLabelHeight);
    float value = 0.0f;
    double sum = 0.0;
    for (int label = 0; label < kMaxValueLabels; ++label) {
        const int y = scale.Y(value);
        draw.DrawLine(dc, kAxisX, y, kAxisX + kHead, y);
        if (label % every == 0)
            dc.DrawText(NumberText::twoDecimals(sum), {2000, y - 100, 3950, y + 100},
                        kTextRight | kTextVCenter | kTextSingleLine);
        sum = static_cast<double>(value) + static_cast<double>(step);
        value = static_cast<float>(sum);
        if (sum > top)
            break;
    }
}

} // namespace

int ValueLabelThinning(double spacing, int labelHeight)
{
    static constexpr int kSeries[] = {1, 2, 5, 10, 20};
    for (const int every : kSeries) {
        if (spacing * every >= labelHeight)
            return every;
    }
    return kMaxValueLabels; // only the first label
}

void DrawResourceCurve(CCanvas &dc, const CKorimoDoc &doc, const ResourceCurveAxes &axes)
{
    const CDraw draw;
    const auto shown = FindShownResource(doc.m_resourceLib);
    if (!shown)
        return;
    const CWorkingCalendar calendar(doc);
    const CResourceUsage usage = axes.m_bByEarliestTimes
                                     ? CResourceUsage(doc.m_works, shown->m_strCode, calendar)
                                     : CResourceUsage(doc.m_works, shown->m_strCode);
    const float peak = usage.Peak();
    // Sums of huge amounts can overflow to infinity; such a curve has no scale.
    if (!(peak > 0.0f) || !std::isfinite(peak))
        return;

    const std::int64_t s = axes.m_nScale;
    const std::int64_t shift = axes.m_nShiftX;
    const auto dayX = [s, shift](std::int64_t day) {
        return ClampLogical(kAxisX + s * day - shift);
    };
    const CValueScale scale(std::int64_t{axes.m_nDrawableHeight} - 3000,
                            400 * (axes.m_nRowCount + 1), peak);
    const int u = scale.Baseline();

    DrawAxes(dc, draw, scale, dayX(axes.m_nDaySpan));
    DrawValueLabels(dc, draw, scale, peak);
    dc.DrawText(shown->m_strTitle, {5000, u + 100, 8000, u + 300}, kTextCell);
    dc.DrawText(shown->m_strUnitText, {50, u - 100, 3400, u + 100},
                kTextRight | kTextVCenter | kTextSingleLine);

    // On a sheet of several the grid and the curve stay inside the sheet's time area.
    dc.Save();
    if (axes.m_nClipRight > 0)
        dc.IntersectClipRect({kAxisX, scale.Top() - kHead, axes.m_nClipRight, u + kHead});
    {
        const CPenScope dotted(dc, kCurveGridPen);
        const std::int64_t every = 2 * std::int64_t{SafeDateInterval(axes.m_nInterval)};
        for (std::int64_t j = every; j < axes.m_nDaySpan; j += every)
            draw.DrawLine(dc, dayX(j), scale.Top(), dayX(j), u);
    }

    // Day 0 is not drawn: the curve runs from day 1 to day D.
    for (std::int64_t j = 1; j + 1 <= axes.m_nDaySpan; ++j)
        draw.DrawLine(dc, dayX(j), scale.Y(usage.Daily(j)), dayX(j + 1),
                      scale.Y(usage.Daily(j + 1)));
    dc.Restore();
}

} // namespace korimo

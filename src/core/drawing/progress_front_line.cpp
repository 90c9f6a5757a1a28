/*
 * Draws for each visible progress check a solid mark in the ruler band and a dash-dotted line down
 * through the network. ProgressPoints::evaluate supplies the check day and the works' points,
 * FrontLinePoints turns them into a polyline, and DrawProgressFrontLines strokes it in the check's
 * colour. Coordinates count from day 0, row 0, so the canvas origin must already lie there; the
 * ruler band therefore has negative y.
 */
#include "core/drawing/progress_front_line.h"

#include "core/drawing/logical_coord.h"
#include "core/drawing/network_metrics.h"
#include "core/model/korimo_doc.h"

#include <algorithm>
#include <cstdint>

namespace korimo {

namespace {

// The ruler band lies above the network's origin, from its top edge to 500 above row 0.
constexpr int kRulerTop = -kNetworkOriginY;
constexpr int kRulerBottom = -500;

CColor colourOf(std::uint32_t rgb)
{
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
}

// Half a row below the lowest node of the network.
int networkBottom(const CKorimoDoc &doc)
{
    // Starting at 0 keeps the line's end at 500 or lower on the page even without works; a lowest
    // row of 3 gives 3500.
    std::int64_t lowest = 0;
    for (const CGongZuo &work : doc.m_works)
        lowest = std::max({lowest, std::int64_t{work.m_nRow}, std::int64_t{work.m_nStartRow}});
    return ClampLogical(lowest * kRowPitch + kRowPitch / 2);
}

} // namespace

std::vector<CPoint> FrontLinePoints(const CKorimoDoc &doc, const CheckEvaluation &evaluation,
                                    int scale)
{
    struct Vertex
    {
        std::int32_t row;
        double day;
    };
    std::vector<Vertex> vertices;
    for (const WorkProgress &work : evaluation.m_works) {
        if (work.m_bHasPoint)
            vertices.push_back({work.m_nPointRow, work.m_fPoint});
    }
    // Rows run downwards and, within a row, days run from left to right, so the line visits
    // several points of one row before it goes on to the next.
    std::stable_sort(vertices.begin(), vertices.end(), [](const Vertex &a, const Vertex &b) {
        return a.row != b.row ? a.row < b.row : a.day < b.day;
    });

    const int checkX = ClampLogical(static_cast<std::int64_t>(scale) * evaluation.m_nCheckDay);
    std::vector<CPoint> points;
    points.reserve(vertices.size() + 2);
    // The line starts and ends at the check day's x. Without any vertices these two points alone
    // make a straight vertical line, so the result is never empty and the caller may use front().
    points.push_back({checkX, kRulerBottom});
    for (const Vertex &vertex : vertices)
        points.push_back({ClampLogical(static_cast<double>(scale) * vertex.day),
                          ClampLogical(std::int64_t{kRowPitch} * vertex.row)});
    points.push_back({checkX, networkBottom(doc)});
    return points;
}

void DrawProgressFrontLines(CCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings,
                            int scale)
{
    if (!settings.m_bShowFrontLine)
        return;
    for (const CProgressCheck &check : doc.m_progressChecks) {
        if (!check.m_bVisible)
            continue;
        const std::optional<CheckEvaluation> evaluation = ProgressPoints::evaluate(doc, check);
        // A check that yields no evaluation is passed over; the later ones are still drawn.
        if (!evaluation)
            continue;
        const CColor colour = colourOf(check.m_nColour);
        const std::vector<CPoint> points = FrontLinePoints(doc, *evaluation, scale);
        {
            // The inner block ends this pen's scope before the pen of the front line is set up.
            const CPenScope mark(dc, {PenStyle::Solid, kCheckMarkPenWidth, colour});
            dc.MoveTo(points.front().x, kRulerTop);
            dc.LineTo(points.front().x, kRulerBottom);
        }
        const CPenScope line(dc, {PenStyle::DashDot, kFrontLinePenWidth, colour});
        dc.MoveTo(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i)
            dc.LineTo(points[i].x, points[i].y);
    }
}

} // namespace korimo

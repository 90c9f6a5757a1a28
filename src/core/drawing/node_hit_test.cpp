#include "core/drawing/node_hit_test.h"

#include "core/drawing/canvas.h"
#include "core/drawing/double_code_network.h"
#include "core/drawing/logical_coord.h"
#include "core/drawing/network_metrics.h"
#include "core/model/work_list.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace korimo {

namespace {

// n / d rounded to the nearest integer, halves away from zero; d > 0.
std::int64_t roundedDiv(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// Whether the work's end node centre lies within a node's radius of the point on both
// axes; 64-bit products, as the finishes and rows come from files and are not bounded.
bool endNodeHit(const CGongZuo &work, std::int32_t dayScale, NetworkPoint point)
{
    const std::int64_t nodeX = std::int64_t{dayScale} * work.m_nEarlyFinish;
    const std::int64_t nodeY = std::int64_t{kRowPitch} * work.m_nRow;
    return std::llabs(nodeX - point.x) < kNodeRadius && std::llabs(nodeY - point.y) < kNodeRadius;
}

} // namespace

NetworkPoint NetworkPointFromClient(int px, int py, const ScreenMapping &mapping)
{
    const std::int64_t zoom = std::max(mapping.zoom, 1);
    const std::int64_t resolution = std::max(std::min(mapping.resolutionX, mapping.resolutionY), 1);
    const std::int64_t pixelsPerInch = zoom * resolution;
    const auto toLogical = [&](std::int64_t device) {
        return roundedDiv(device * kLogicalUnitsPerInch, pixelsPerInch);
    };
    return NetworkPoint{
        toLogical(std::int64_t{px} + mapping.scrollX) - mapping.leftMargin - kNetworkOriginX,
        toLogical(std::int64_t{py} + mapping.scrollY) - mapping.topMargin - kNetworkOriginY,
    };
}

std::optional<std::int32_t> EndNodeAt(const WorkList &works, std::int32_t dayScale,
                                      NetworkPoint point)
{
    for (const CGongZuo &work : works) {
        if (endNodeHit(work, dayScale, point))
            return work.m_nEndNode;
    }
    return std::nullopt;
}

std::optional<std::int32_t> EndNodeAt(const WorkList &works, const CNetworkIndex &index,
                                      std::int32_t dayScale, NetworkPoint point)
{
    // The index knows positions only up to where they are clamped off every page; a
    // node near a point that far out is looked for among all works.
    if (index.WorkCount() != works.size() ||
        std::llabs(point.x) > kLogicalCoordLimit - 2 * kNodeRadius)
        return EndNodeAt(works, dayScale, point);
    const NetworkWindow around{point.x - kNodeRadius, point.x + kNodeRadius,
                               FloorDiv(point.y - kNodeRadius, kRowPitch),
                               FloorDiv(point.y + kNodeRadius, kRowPitch) + 1};
    // In list order, as the walk over all works meets them.
    for (const std::uint32_t position : index.WorksMeeting(dayScale, around)) {
        if (endNodeHit(works[position], dayScale, point))
            return works[position].m_nEndNode;
    }
    return std::nullopt;
}

std::int32_t DragRow(std::int64_t y)
{
    const std::int64_t row = y / kRowPitch; // C++ division truncates toward zero
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        row, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace korimo

#pragma once

#include <cstdint>
#include <optional>

namespace korimo {

class CNetworkIndex;
class WorkList;

// Mouse arithmetic of the double-code network: pointer to network coordinates,
// which end node is under the pointer, and the row a dragged node lands in.

// A point in the network's logical units: 2000 right of and below the drawable
// area's corner, where the date ruler puts its origin.
struct NetworkPoint
{
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const NetworkPoint &) const = default;
};

// What the screen mapping needs to turn a client pixel back into logical units.
struct ScreenMapping
{
    int zoom = 1;
    int resolutionX = 96; // pixels per logical inch
    int resolutionY = 96;
    int leftMargin = 200;
    int topMargin = 200;
    int scrollX = 0; // pixels the page is scrolled by
    int scrollY = 0;
};

// The device-to-logical conversion of the isotropic screen mapping, rounded to
// the nearest unit. With unequal resolutions the smaller one serves both axes,
// as an isotropic mapping does.
NetworkPoint NetworkPointFromClient(int px, int py, const ScreenMapping &mapping);

// The end node of the first work, in list order, whose end node centre lies
// within 200 units (a node's radius) of the point on both axes. dayScale is logical units per day.
std::optional<std::int32_t> EndNodeAt(const WorkList &works, std::int32_t dayScale,
                                      NetworkPoint point);
// The same node, found through an index of the works as they are now: only the works
// whose drawing reaches the point are looked at.
std::optional<std::int32_t> EndNodeAt(const WorkList &works, const CNetworkIndex &index,
                                      std::int32_t dayScale, NetworkPoint point);

// The row a node dragged to logical y lands in: y / 1000 (the row pitch) truncated toward zero,
// clamped to the 32-bit range a row is stored in.
std::int32_t DragRow(std::int64_t y);

} // namespace korimo

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korimo {

// Positions computed from file values (day numbers, rows, amounts) times a scale can
// exceed any page and the range of int. They are computed in 64 bits or doubles and
// clamped here before they reach the canvas: far enough out to stay off every page,
// near enough that the canvas and the arrow offsets added to them cannot overflow.
inline constexpr std::int64_t kLogicalCoordLimit = 1'000'000;

inline int ClampLogical(std::int64_t value)
{
    return static_cast<int>(std::clamp(value, -kLogicalCoordLimit, kLogicalCoordLimit));
}

// Truncates toward zero as an integer conversion does; not-a-number counts as 0.
inline int ClampLogical(double value)
{
    if (std::isnan(value))
        return 0;
    const auto limit = static_cast<double>(kLogicalCoordLimit);
    return static_cast<int>(std::trunc(std::clamp(value, -limit, limit)));
}

} // namespace korimo

#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace korimo {

// Day numbers are stored as 32-bit integers, but values read from a file can be any
// 32-bit value: sums are taken in 64 bits and saturate at the stored range, so a
// crafted project gives extreme days, never an overflow.
inline std::int32_t SaturateDay(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace korimo

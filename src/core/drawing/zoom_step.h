#pragma once

#include <algorithm>
#include <cstdint>

namespace korimo {

// The view's zoom steps. The zoom multiplies the scrollable size and the picture,
// so it stops at kMaxZoom: at 16 an A3 page on a 96 dpi screen is already about
// 25,000 x 17,500 pixels, and the 16-bit zoom could otherwise wrap negative.
inline constexpr std::int16_t kMinZoom = 1;
inline constexpr std::int16_t kMaxZoom = 16;

constexpr std::int16_t ZoomedIn(std::int16_t zoom)
{
    return static_cast<std::int16_t>(std::clamp<int>(zoom + 1, kMinZoom, kMaxZoom));
}

constexpr std::int16_t ZoomedOut(std::int16_t zoom)
{
    return static_cast<std::int16_t>(std::clamp<int>(zoom - 1, kMinZoom, kMaxZoom));
}

} // namespace korimo

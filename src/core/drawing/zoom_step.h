#pragma once

#include <algorithm>
#include <cmath>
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

// The fit commands may show a page smaller than zoom 1; no further than this.
inline constexpr double kMinFitZoom = 0.1;

// The magnification at which lengthAtZoomOne pixels fill room pixels.
inline double FitZoom(int room, int lengthAtZoomOne)
{
    if (room <= 0 || lengthAtZoomOne <= 0)
        return 1.0;
    return std::clamp(static_cast<double>(room) / lengthAtZoomOne, kMinFitZoom,
                      static_cast<double>(kMaxZoom));
}

// The zoom steps from any magnification: in to the next whole zoom, out to the one
// below; a fitted zoom below 1 goes no lower by zooming out.
inline double ZoomedIn(double zoom)
{
    return std::clamp(std::floor(zoom + 1e-9) + 1.0, 1.0, static_cast<double>(kMaxZoom));
}

inline double ZoomedOut(double zoom)
{
    if (zoom <= 1.0)
        return zoom;
    return std::clamp(std::ceil(zoom - 1e-9) - 1.0, 1.0, static_cast<double>(kMaxZoom));
}

// The scroll position that keeps the content point under anchor (pixels from the
// window's corner) in place when the content grows by ratio.
inline int ScrollKeeping(int scroll, int anchor, double ratio)
{
    return static_cast<int>(std::lround((scroll + anchor) * ratio - anchor));
}

} // namespace korimo

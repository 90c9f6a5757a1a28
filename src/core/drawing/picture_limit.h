#pragma once

#include "core/drawing/page_geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korimo {

// Pictures are drawn whole in memory (three bytes a pixel, and the BMP file as
// much again), so one past this many pixels is refused before anything is
// allocated: 100 million pixels are 300 MB.
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;

// "图片太大: 23386 × 16535 像素, 最多 100000000 像素" for a picture past the limit,
// nothing for one that may be made.
std::optional<std::string> PictureSizeProblem(PixelSize size);

// The message when the memory for a picture of that size could not be had.
std::string PictureMemoryProblem(PixelSize size);

} // namespace korimo

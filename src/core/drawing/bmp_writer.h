#pragma once

#include "core/model/expected.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korimo {

// A view of 24-bit pixels, top row first, three bytes per pixel in the order red,
// green, blue; consecutive rows m_nStride bytes apart.
struct RgbRaster
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::size_t m_nStride = 0;
    const std::uint8_t *m_pData = nullptr;
};

inline constexpr std::size_t kBmpHeaderSize = 54;

// Bytes of one stored row: blue, green, red per pixel, padded to a multiple of 4.
std::size_t BmpRowSize(int width);
// Pixels per metre written for a resolution in pixels per inch: resolution x 5670 / 144.
std::int32_t BmpPixelsPerMetre(int resolution);

// The whole file: 14-byte file header, 40-byte information header, rows bottom-up.
// Empty when the raster has no pixels or the file would exceed what its 32-bit
// size field can describe.
std::vector<std::uint8_t> EncodeBmp(const RgbRaster &raster, int resolutionX, int resolutionY);

// Creates or empties the file and writes the picture; fails ("无法创建或写入文件") when
// the picture cannot be encoded or the file cannot be written completely.
Outcome WriteBmpFile(const std::string &path, const RgbRaster &raster, int resolutionX,
                     int resolutionY);

} // namespace korimo

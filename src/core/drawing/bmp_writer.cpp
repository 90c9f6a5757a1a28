/*
 * Turns a view of RGB pixels into a complete 24-bit BMP image in memory, then puts that image on
 * disk in one write. The encoder signals refusal with an empty vector, which the file writer turns
 * into its failure outcome. Nothing is shared between calls.
 */
#include "core/drawing/bmp_writer.h"

#include <fstream>
#include <limits>

namespace korimo {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Stores the low byte first whatever the host's byte order; out must already reach at + 1, since
// nothing grows here.
void put16(std::vector<std::uint8_t> &out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t>(value & 0xFFu);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
}

void put32(std::vector<std::uint8_t> &out, std::size_t at, std::uint32_t value)
{
    put16(out, at, value & 0xFFFFu);
    put16(out, at + 2, value >> 16);
}

} // namespace

std::size_t BmpRowSize(int width)
{
    // Rounds the row's bits up to whole 32-bit words: width 3 gives (72 + 31) / 32 * 4 = 12 bytes
    // for 9 bytes of pixels.
    return (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
}

std::int32_t BmpPixelsPerMetre(int resolution)
{
    // Multiplied in long long so the product cannot overflow an int; the division truncates, so
    // 300 gives 11812.
    return static_cast<std::int32_t>(static_cast<long long>(resolution) * 5670 / 144);
}

std::vector<std::uint8_t> EncodeBmp(const RgbRaster &raster, int resolutionX, int resolutionY)
{
    if (raster.m_nWidth <= 0 || raster.m_nHeight <= 0 || raster.m_pData == nullptr)
        return {};
    const std::size_t width = static_cast<std::size_t>(raster.m_nWidth);
    const std::size_t height = static_cast<std::size_t>(raster.m_nHeight);
    const std::size_t rowSize = BmpRowSize(raster.m_nWidth);
    if (raster.m_nStride < width * 3)
        return {};
    // Dividing by height, nonzero by now, tests the total without a product that could wrap.
    if (rowSize > (std::numeric_limits<std::int32_t>::max() - kBmpHeaderSize) / height)
        return {};
    const std::size_t imageSize = rowSize * height;

    // The zero fill also supplies the row padding and every header field not set below.
    std::vector<std::uint8_t> out(kBmpHeaderSize + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(kBmpHeaderSize + imageSize));
    put32(out, 10, static_cast<std::uint32_t>(kBmpHeaderSize));
    put32(out, kFileHeaderSize, kInfoHeaderSize);
    put32(out, 18, static_cast<std::uint32_t>(raster.m_nWidth));
    // A positive height declares the rows bottom-up, so the loop below takes the source's last row
    // first.
    put32(out, 22, static_cast<std::uint32_t>(raster.m_nHeight));
    put16(out, 26, 1);
    put16(out, 28, 24);
    put32(out, 38, static_cast<std::uint32_t>(BmpPixelsPerMetre(resolutionX)));
    put32(out, 42, static_cast<std::uint32_t>(BmpPixelsPerMetre(resolutionY)));

    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t *source = raster.m_pData + (height - 1 - row) * raster.m_nStride;
        std::uint8_t *target = out.data() + kBmpHeaderSize + row * rowSize;
        for (std::size_t x = 0; x < width; ++x) {
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    return out;
}

Outcome WriteBmpFile(const std::string &path, const RgbRaster &raster, int resolutionX,
                     int resolutionY)
{
    const Problem failed("无法创建或写入文件");
    const std::vector<std::uint8_t> bytes = EncodeBmp(raster, resolutionX, resolutionY);
    // Checked before opening, so a refused raster leaves an existing file untouched.
    if (bytes.empty())
        return failed;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return failed;
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late write error shows only in the check after it.
    file.close();
    if (file.fail())
        return failed;
    return Outcome::done();
}

} // namespace korimo

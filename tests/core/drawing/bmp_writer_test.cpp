/*
 * Checks BMP encoding byte by byte: header fields, row order, colour order and padding, then the
 * inputs that must be refused and the file on disk. The small readers put header numbers together
 * from single bytes, so the checks do not depend on the machine's byte order or on struct layout.
 */
#include "core/drawing/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace korimo;

namespace {

// Lowest byte first, as BMP stores its numbers: 36 00 00 00 in hex reads as 54.
std::uint32_t read32(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
           (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

std::uint16_t read16(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// A raster whose every pixel tells its position: red = x, green = y, blue = 7.
std::vector<std::uint8_t> positionRaster(int width, int height, std::size_t stride)
{
    // The filler shows in the gap between rows, so an encoder copying source gap bytes into the
    // padding would fail the zero check.
    std::vector<std::uint8_t> data(stride * static_cast<std::size_t>(height), 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t *p = data.data() + static_cast<std::size_t>(y) * stride +
                              3 * static_cast<std::size_t>(x);
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
        }
    return data;
}

TEST(BmpWriterTest, HeaderOfDefaultPicture)
{
    const int width = 1097;
    const int height = 768;
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(width) * height * 3, 255);
    const auto bytes =
        EncodeBmp({width, height, static_cast<std::size_t>(width) * 3, white.data()}, 96, 96);
    // 54 header bytes plus 768 rows of 3292 bytes.
    ASSERT_EQ(bytes.size(), 2528310u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // Offset and expected value. The resolution is in pixels per metre: 96 / 0.0254 is about
    // 3779.5, stored as 3780.
    const std::vector<std::pair<std::size_t, std::uint32_t>> fields32{
        {2, 2528310}, {6, 0},  {10, 54},   {14, 40},   {18, 1097}, {22, 768},
        {30, 0},      {34, 0}, {38, 3780}, {42, 3780}, {46, 0},    {50, 0}};
    for (const auto &[offset, value] : fields32)
        EXPECT_EQ(read32(bytes, offset), value) << offset;
    EXPECT_EQ(read16(bytes, 26), 1);
    EXPECT_EQ(read16(bytes, 28), 24);
    EXPECT_EQ(BmpRowSize(width), 3292u);
    // The pad byte after each row's 3291 colour bytes is zero.
    for (std::size_t row = 0; row < 768; ++row)
        ASSERT_EQ(bytes[54 + row * 3292 + 3291], 0) << row;
}

TEST(BmpWriterTest, RowsBottomUpBlueGreenRedPadded)
{
    // These widths cover every padding length: 3, 6, 9, 12 and 15 colour bytes need 1, 2, 3, 0 and
    // 1 pad bytes.
    for (const int width : {1, 2, 3, 4, 5}) {
        const int height = 3;
        const std::size_t stride =
            3 * static_cast<std::size_t>(width) + 5; // rows of a strided source
        const auto data = positionRaster(width, height, stride);
        const auto bytes = EncodeBmp({width, height, stride, data.data()}, 300, 72);
        const std::size_t rowSize = BmpRowSize(width);
        EXPECT_EQ(rowSize % 4, 0u);
        EXPECT_LT(rowSize - 3 * static_cast<std::size_t>(width), 4u);
        ASSERT_EQ(bytes.size(), 54 + rowSize * height);
        // Resolution is rounded up, not to the nearest: 300 / 0.0254 is about 11811.02 and becomes
        // 11812. Different values for the two axes would reveal a swap.
        EXPECT_EQ(read32(bytes, 38), 11812u);
        EXPECT_EQ(read32(bytes, 42), 2835u);
        for (int stored = 0; stored < height; ++stored) {
            const std::size_t start = 54 + static_cast<std::size_t>(stored) * rowSize;
            for (int x = 0; x < width; ++x) {
                const std::size_t p = start + 3 * static_cast<std::size_t>(x);
                // The source holds red, green, blue and the file blue, green, red, so the constant
                // 7 comes first and x last.
                EXPECT_EQ(bytes[p], 7);
                EXPECT_EQ(bytes[p + 1], height - 1 - stored); // bottom row first
                EXPECT_EQ(bytes[p + 2], x);
            }
            for (std::size_t pad = 3 * static_cast<std::size_t>(width); pad < rowSize; ++pad)
                EXPECT_EQ(bytes[start + pad], 0);
        }
    }
}

TEST(BmpWriterTest, RefusesWhatItCannotWrite)
{
    // Only three bytes exist behind the pointer, so the oversized cases have to be refused before
    // any pixel is read.
    const std::vector<std::uint8_t> pixel{1, 2, 3};
    EXPECT_TRUE(EncodeBmp({0, 5, 0, pixel.data()}, 96, 96).empty());
    EXPECT_TRUE(EncodeBmp({-3, 5, 9, pixel.data()}, 96, 96).empty());
    EXPECT_TRUE(EncodeBmp({1, 1, 3, nullptr}, 96, 96).empty());
    EXPECT_TRUE(EncodeBmp({2, 1, 3, pixel.data()}, 96, 96).empty()); // stride shorter than a row
    EXPECT_TRUE(EncodeBmp({40000, 40000, 120000, pixel.data()}, 96, 96).empty()); // beyond 2 GiB

    EXPECT_FALSE(WriteBmpFile("/nonexistent-dir/x.bmp", {1, 1, 3, pixel.data()}, 96, 96).ok());
    const std::string path = ::testing::TempDir() + "/bmp_writer_test.bmp";
    ASSERT_TRUE(WriteBmpFile(path, {1, 1, 3, pixel.data()}, 96, 96).ok());
    // Binary mode keeps the bytes from being changed by newline translation before they are
    // compared.
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(written, EncodeBmp({1, 1, 3, pixel.data()}, 96, 96));
    std::remove(path.c_str());
}

} // namespace

/*
 * Checks a picture's pixel count against the limit and words the two refusals, both naming the
 * size through pixelText.
 */
#include "core/drawing/picture_limit.h"

namespace korimo {

namespace {

std::string pixelText(PixelSize size)
{
    return std::to_string(size.m_nWidth) + " × " + std::to_string(size.m_nHeight) + " 像素";
}

} // namespace

std::optional<std::string> PictureSizeProblem(PixelSize size)
{
    // Widened before multiplying, as 50000 by 50000 already exceeds a 32-bit int.
    const std::int64_t pixels = std::int64_t{size.m_nWidth} * std::int64_t{size.m_nHeight};
    if (pixels <= kMaxPicturePixels)
        return std::nullopt;
    return "图片太大: " + pixelText(size) + ", 最多 " + std::to_string(kMaxPicturePixels) + " 像素";
}

std::string PictureMemoryProblem(PixelSize size)
{
    return "内存不足, 无法生成 " + pixelText(size) + " 的图片";
}

} // namespace korimo

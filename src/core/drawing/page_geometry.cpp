/*
 * Turns paper sizes, margins, zoom and date intervals into page extents and scales, with integer
 * arithmetic alone. Millimetres are multiplied by a numerator before they are divided, so a
 * fraction is cut off only after the product. ComputePageGeometry and ScrollSize both start from a
 * PaperSize, one for logical units and one for device pixels. No call keeps state, so their order
 * is free.
 */
#include "core/drawing/page_geometry.h"

#include "core/drawing/network_metrics.h"

#include <algorithm>
#include <utility>

namespace korimo {

namespace {

constexpr long long kMmToLogicalNum = 1134000; // 78.75 = 2000 / 25.4, approximately
constexpr long long kMmToLogicalDen = 14400;
constexpr long long kMmToInchNum = 567; // 567 / 14400 = 1 / 25.4, approximately
constexpr int kScrollShrink = 25;
constexpr int kMaxInterval = 400;
constexpr int kScreenUnitsPerInterval = 400;

} // namespace

PaperSize PaperFromCode(std::int16_t paperCode, std::int16_t orientation)
{
    PaperSize paper;
    switch (paperCode) {
    case kPaperA3:
        paper = {297, 420};
        break;
    case kPaperA4:
        paper = {210, 297};
        break;
    case kPaperA5:
        paper = {148, 210};
        break;
    case kPaperB5:
        paper = {182, 257};
        break;
    default:
        break;
    }
    if (orientation == kOrientationLandscape)
        std::swap(paper.m_nWidthMm, paper.m_nHeightMm);
    return paper;
}

PageGeometry ComputePageGeometry(PaperSize paper, const ViewSettings &settings)
{
    PageGeometry page;
    // For A4 landscape, 297 mm gives 23388.75, cut to 23388, and 210 mm gives 16537.
    page.m_nPageWidth = static_cast<int>(paper.m_nWidthMm * kMmToLogicalNum / kMmToLogicalDen);
    page.m_nPageHeight = static_cast<int>(paper.m_nHeightMm * kMmToLogicalNum / kMmToLogicalDen);
    page.m_nLeftMargin = settings.m_nLeftMargin;
    page.m_nTopMargin = settings.m_nTopMargin;
    page.m_nDrawableWidth = page.m_nPageWidth - settings.m_nLeftMargin - settings.m_nRightMargin;
    page.m_nDrawableHeight = page.m_nPageHeight - settings.m_nTopMargin - settings.m_nBottomMargin;
    return page;
}

PixelSize ScrollSize(PaperSize paper, int zoom, int resolutionX, int resolutionY)
{
    const auto extent = [zoom](long long resolution, long long mm) {
        // The shrink comes off before zooming and so grows with the zoom: 297 mm at 96 pixels per
        // inch is 1122, less 25 is 1097, and 2194 at zoom 2.
        return static_cast<int>(zoom *
                                (resolution * mm * kMmToInchNum / kMmToLogicalDen - kScrollShrink));
    };
    return {extent(resolutionX, paper.m_nWidthMm), extent(resolutionY, paper.m_nHeightMm)};
}

PageOrigin PageWindowOrigin(const PageGeometry &page)
{
    return {-page.m_nLeftMargin, -page.m_nTopMargin};
}

int SafeDateInterval(std::int32_t interval)
{
    return std::clamp(interval, 1, kMaxInterval);
}

int ScreenScale(std::int32_t interval)
{
    // The largest allowed interval equals the dividend, so the result stays within 1 to 400; an
    // interval of 7 gives 57.
    return kScreenUnitsPerInterval / SafeDateInterval(interval);
}

int PrintScale(int drawableWidth, std::int64_t largestEarlyFinish)
{
    const long long finish = std::max<std::int64_t>(largestEarlyFinish, 0);
    // At least 20, so the division below is defined. A finish of 57 gives 50 + 20 = 70 days; a
    // drawable width of 22988 then leaves 20988 units, or 299 a day.
    const long long days = finish / 10 * 10 + 20;
    const long long scale = (drawableWidth - kRulerCaptionWidth) / days;
    return static_cast<int>(std::max(scale, 1LL));
}

} // namespace korimo

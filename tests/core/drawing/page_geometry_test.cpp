/*
 * Checks the arithmetic that turns a paper code, margins, zoom and resolution into page sizes, and
 * the two rules for the units drawn per day. Paper sizes are in millimetres, page geometry in
 * drawing units and scroll sizes in pixels. Unusual input such as unknown paper, negative days or
 * a frame that is too narrow has a defined result here.
 */
#include "core/drawing/page_geometry.h"

#include <gtest/gtest.h>

using namespace korimo;

namespace {

TEST(PageGeometryTest, PaperTableAndOrientation)
{
    struct Case
    {
        std::int16_t code;
        std::int16_t orientation;
        PaperSize expected;
    };
    // Landscape puts the longer side first, and a code missing from the table yields an empty
    // size.
    const Case cases[] = {
        {kPaperA4, kOrientationLandscape, {297, 210}},
        {kPaperA4, kOrientationPortrait, {210, 297}},
        {kPaperA3, kOrientationPortrait, {297, 420}},
        {kPaperA5, kOrientationLandscape, {210, 148}},
        {kPaperB5, kOrientationPortrait, {182, 257}},
        {1, kOrientationLandscape, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PaperFromCode(c.code, c.orientation), c.expected) << c.code;
}

TEST(PageGeometryTest, DefaultPageAndMargins)
{
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, ViewSettings{});
    // The last two values are the page less its margins; for the A3 page below, 33075 - 1000 =
    // 32075. The window origin is the negated left and top margin, which puts 0,0 at the frame
    // corner.
    EXPECT_EQ(page, (PageGeometry{23388, 16537, 200, 200, 22388, 15537}));
    const PageOrigin origin = PageWindowOrigin(page);
    EXPECT_EQ(origin.x, -200);
    EXPECT_EQ(origin.y, -200);

    ViewSettings wide;
    wide.m_nLeftMargin = 0;
    wide.m_nRightMargin = 0;
    wide.m_nTopMargin = 1000;
    wide.m_nBottomMargin = 0;
    const PageGeometry portraitA3 =
        ComputePageGeometry(PaperFromCode(kPaperA3, kOrientationPortrait), wide);
    EXPECT_EQ(portraitA3, (PageGeometry{23388, 33075, 0, 1000, 23388, 32075}));
}

TEST(PageGeometryTest, ScrollSizeScalesWithZoomAndResolution)
{
    EXPECT_EQ(ScrollSize(kDefaultPaper, 1, 96, 96), (PixelSize{1097, 768}));
    EXPECT_EQ(ScrollSize(kDefaultPaper, 2, 96, 96), (PixelSize{2194, 1536}));
    // Doubling the zoom doubles the size exactly, but the resolution is not a plain factor: 1097 x
    // 300 / 96 would give only 3428.
    EXPECT_EQ(ScrollSize(kDefaultPaper, 1, 300, 300), (PixelSize{3483, 2455}));
    // Empty paper gives a negative width, which is not clamped to zero, so callers must expect it.
    EXPECT_LT(ScrollSize(PaperSize{}, 1, 96, 96).m_nWidth, 0);
}

TEST(PageGeometryTest, ScaleRules)
{
    struct Case
    {
        std::int32_t interval;
        int screen;
    };
    // Out-of-range intervals are clamped so nothing divides by zero or yields 0.
    const Case screenCases[] = {{1, 400}, {2, 200},  {3, 133}, {400, 1},
                                {0, 400}, {-5, 400}, {401, 1}, {32767, 1}};
    for (const Case &c : screenCases)
        EXPECT_EQ(ScreenScale(c.interval), c.screen) << c.interval;

    // A negative last day counts as day 0. The scale never drops below 1, whether the day is huge
    // or the frame as narrow as 1500.
    EXPECT_EQ(PrintScale(22388, 95), 185);
    EXPECT_EQ(PrintScale(22388, 0), 1019);
    EXPECT_EQ(PrintScale(22388, -40), 1019);
    EXPECT_EQ(PrintScale(22388, 2147483647), 1);
    EXPECT_EQ(PrintScale(1500, 10), 1);
}

} // namespace

#pragma once

#include "core/model/view_settings.h"

#include <cstdint>
#include <optional>

namespace korimo {

// Paper, page and scale arithmetic of the view: plain values in, plain values out.

// Which scale rule applies: screen and pictures use 400 / interval, print and print
// preview fit the project to the page.
enum class PageOutput { Screen, Print };

struct PaperSize // millimetres, after orientation
{
    int m_nWidthMm = 0;
    int m_nHeightMm = 0;
    bool operator==(const PaperSize &) const = default;
};

inline constexpr std::int16_t kPaperA3 = 8;
inline constexpr std::int16_t kPaperA4 = 9;
inline constexpr std::int16_t kPaperA5 = 11;
inline constexpr std::int16_t kPaperB5 = 13;
inline constexpr std::int16_t kOrientationPortrait = 1;
inline constexpr std::int16_t kOrientationLandscape = 2;

// The printer's paper code and orientation as millimetres; an unknown code is 0 x 0.
PaperSize PaperFromCode(std::int16_t paperCode, std::int16_t orientation);
inline constexpr PaperSize kDefaultPaper{297, 210}; // A4 landscape

struct PixelSize
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool operator==(const PixelSize &) const = default;
};

// The page in logical units and its drawable area inside the margins. All
// drawings place themselves relative to the drawable area's top-left corner.
struct PageGeometry
{
    int m_nPageWidth = 0;  // W
    int m_nPageHeight = 0; // H
    int m_nLeftMargin = 0;
    int m_nTopMargin = 0;
    int m_nDrawableWidth = 0;  // Wd
    int m_nDrawableHeight = 0; // Hd
    bool operator==(const PageGeometry &) const = default;
};

PageGeometry ComputePageGeometry(PaperSize paper, const ViewSettings &settings);

// The scrollable size (and picture size) in device pixels at a zoom and screen
// resolution; zero or less when the paper is unknown.
PixelSize ScrollSize(PaperSize paper, int zoom, int resolutionX, int resolutionY);

// The window origin that puts logical (0, 0) at the drawable area's corner.
struct PageOrigin
{
    int x = 0;
    int y = 0;
};
PageOrigin PageWindowOrigin(const PageGeometry &page);

// Intervals outside 1 .. 400 can be stored in a file; drawing with them would divide
// by zero or never advance, so the drawings use this clamped value instead.
int SafeDateInterval(std::int32_t interval);

// Logical units per day on screen and in pictures: 400 / interval.
int ScreenScale(std::int32_t interval);

// Logical units per day when printing: the largest earliest finish, rounded down to
// tens and widened by 20 days, fills the width right of the 2000-unit caption column.
// Never below 1, so that a huge finish or a narrow page still draws.
int PrintScale(int drawableWidth, std::int64_t largestEarlyFinish);

} // namespace korimo

#pragma once

#include <cstdint>

namespace korimo {

// The drawings the view can show; the numbers are the stored display modes.
enum class DisplayMode : std::int32_t {
    DoubleCode = 1,
    SingleCode = 2,
    Gantt = 3,
};

// How a drawing meets the paper: one page as the drawing has always been printed, or
// as many sheets as the drawing needs.
enum class PageMode : std::int32_t {
    Single = 0,
    Multi = 1,
};

inline constexpr int kMinSheetsWide = 1;
inline constexpr int kMaxSheetsWide = 20;

// The view's own state that the drawings read: margins in logical units, the show
// switches, zoom and display mode. Lives with the view for the session; not stored
// in the project file.
struct ViewSettings
{
    bool m_bShowResourceCurve = true;
    bool m_bShowDuration = true;
    bool m_bShowWorkName = true;
    std::int16_t m_nLeftMargin = 200;
    std::int16_t m_nRightMargin = 800;
    std::int16_t m_nTopMargin = 200;
    std::int16_t m_nBottomMargin = 800;
    std::int32_t m_nDisplayMode = static_cast<std::int32_t>(DisplayMode::DoubleCode);
    std::int16_t m_nZoom = 1;
    // "单页" / "多页" and "宽 N 页": kept per user by the editor.
    std::int32_t m_nPageMode = static_cast<std::int32_t>(PageMode::Single);
    std::int16_t m_nSheetsWide = 1;
    // "显示全部紧前关系": the single-code chart links every resolved predecessor.
    bool m_bShowAllPredecessors = false;

    bool operator==(const ViewSettings &) const = default;
};

} // namespace korimo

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
    bool m_bShowFrontLine = true; // progress front lines of the visible checks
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
    // Display options kept per user between sessions (the editor's settings store):
    bool m_bShowFloats = false;      // "标注时差": TF/FF under non-critical works
    bool m_bWavyFreeFloat = false;   // "波形线表示自由时差": dummies' horizontal runs wavy
    bool m_bShowGanttFloat = false;  // "显示总时差": a line from each bar to its latest finish
    bool m_bCurveByEarliest = false; // "资源曲线按最早时间": the curve spread over the bars

    bool operator==(const ViewSettings &) const = default;
};

} // namespace korimo

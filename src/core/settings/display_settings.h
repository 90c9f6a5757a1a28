#pragma once

#include "core/model/expected.h"
#include "core/model/korimo_doc.h"
#include "core/model/view_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korimo {

// The values of the display settings dialog, as the user sees them: the left and top
// margins read 600 larger than the view stores them.
struct DisplaySettings
{
    static constexpr int kShownMarginOffset = 600;

    std::int16_t m_nLeft = 0;
    std::int16_t m_nRight = 0;
    std::int16_t m_nTop = 0;
    std::int16_t m_nBottom = 0;
    std::int16_t m_nDateInterval = 0;
    bool m_bShowNames = false;
    bool m_bShowDurations = false;
    bool m_bShowCurve = false;
    bool m_bShowFloats = false;
    bool m_bWavyFreeFloat = false;
    bool m_bShowGanttFloat = false;
    bool m_bCurveByEarliest = false;
    bool m_bShowFrontLine = true; // "显示前锋线", on as the view starts

    bool operator==(const DisplaySettings &) const = default;
};

// The dialog's number fields, in the order they are read.
enum class DisplayField { Left, Right, Top, Bottom, DateInterval };

namespace DisplaySettingsRules {

// The date interval divides the screen scale of 400 units a day.
inline constexpr int kMinDateInterval = 1;
inline constexpr int kMaxDateInterval = 400;

DisplaySettings shown(const ViewSettings &view, const CKorimoDoc &doc);

// Reads one field's text. Every field takes a 16-bit whole number; left and top only
// those that still leave a 16-bit margin once 600 is taken off, and the date interval
// only 1 to 400 days.
Expected<std::int16_t> readField(DisplayField field, std::string_view text);

// Writes the settings back: margins and switches to the view, the date interval to the
// document, and marks the document modified even when nothing changed.
void apply(const DisplaySettings &settings, ViewSettings &view, CKorimoDoc &doc);

} // namespace DisplaySettingsRules

} // namespace korimo

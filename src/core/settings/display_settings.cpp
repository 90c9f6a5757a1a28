/*
 * Carries display settings between the stored view and document and the form the user edits. shown
 * and apply mirror each other: left and top margins are shifted by a fixed offset on the way out
 * and back, while the other values are copied as they are. readField checks typed text against
 * limits chosen so that the shift back still fits. A field added to one direction must be added to
 * the other, or edits to it are lost.
 */
#include "core/settings/display_settings.h"

#include "core/model/number_text.h"

#include <algorithm>
#include <limits>

namespace korimo {

namespace DisplaySettingsRules {

namespace {

// Held as int so that margin sums are clamped before they are narrowed to 16 bits.
constexpr int kMin16 = std::numeric_limits<std::int16_t>::min();
constexpr int kMax16 = std::numeric_limits<std::int16_t>::max();

// Values outside the range stick at its ends instead of wrapping: 40000 becomes 32767.
std::int16_t clamped16(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, kMin16, kMax16));
}

} // namespace

DisplaySettings shown(const ViewSettings &view, const CKorimoDoc &doc)
{
    DisplaySettings settings;
    // Margins the dialog wrote always fit; the clamp only keeps a foreign value sane.
    settings.m_nLeft = clamped16(view.m_nLeftMargin + DisplaySettings::kShownMarginOffset);
    settings.m_nRight = view.m_nRightMargin;
    settings.m_nTop = clamped16(view.m_nTopMargin + DisplaySettings::kShownMarginOffset);
    settings.m_nBottom = view.m_nBottomMargin;
    settings.m_nDateInterval = doc.m_nDateInterval;
    settings.m_bShowNames = view.m_bShowWorkName;
    settings.m_bShowDurations = view.m_bShowDuration;
    settings.m_bShowCurve = view.m_bShowResourceCurve;
    settings.m_bShowFloats = view.m_bShowFloats;
    settings.m_bWavyFreeFloat = view.m_bWavyFreeFloat;
    settings.m_bShowGanttFloat = view.m_bShowGanttFloat;
    settings.m_bCurveByEarliest = view.m_bCurveByEarliest;
    settings.m_bShowFrontLine = view.m_bShowFrontLine;
    return settings;
}

Expected<std::int16_t> readField(DisplayField field, std::string_view text)
{
    const bool shiftedMargin = field == DisplayField::Left || field == DisplayField::Top;
    // The offset is subtracted again on storing, so the lower limit is raised by it. If the offset
    // were 10, the lowest accepted text would be -32758, stored as -32768.
    const int min = shiftedMargin ? kMin16 + DisplaySettings::kShownMarginOffset : kMin16;
    const auto value = NumberText::readWholeNumber(text, min, kMax16);
    if (!value)
        return Problem(NumberText::wholeNumberRangeMessage(min, kMax16));
    // A number such as 0 passes the 16-bit test and is refused only here. The message spells out
    // its limits, so it must change together with the constants.
    if (field == DisplayField::DateInterval &&
        (*value < kMinDateInterval || *value > kMaxDateInterval))
        return Problem("日期间隔(天)必须在1到400之间!");
    return static_cast<std::int16_t>(*value);
}

void apply(const DisplaySettings &settings, ViewSettings &view, CKorimoDoc &doc)
{
    view.m_nLeftMargin = clamped16(settings.m_nLeft - DisplaySettings::kShownMarginOffset);
    view.m_nRightMargin = settings.m_nRight;
    view.m_nTopMargin = clamped16(settings.m_nTop - DisplaySettings::kShownMarginOffset);
    view.m_nBottomMargin = settings.m_nBottom;
    // The date interval belongs to the document, while the other settings go to the view.
    doc.m_nDateInterval = settings.m_nDateInterval;
    view.m_bShowWorkName = settings.m_bShowNames;
    view.m_bShowDuration = settings.m_bShowDurations;
    view.m_bShowResourceCurve = settings.m_bShowCurve;
    view.m_bShowFloats = settings.m_bShowFloats;
    view.m_bWavyFreeFloat = settings.m_bWavyFreeFloat;
    view.m_bShowGanttFloat = settings.m_bShowGanttFloat;
    view.m_bCurveByEarliest = settings.m_bCurveByEarliest;
    view.m_bShowFrontLine = settings.m_bShowFrontLine;
    // Set on each call, even when the settings equal the stored ones.
    doc.SetModifiedFlag(true);
}

} // namespace DisplaySettingsRules

} // namespace korimo

/*
 * Checks how settings travel between the dialog, the view and the document. shown combines the
 * view and the document into the dialog's values; apply writes margins and options back to the
 * view and the date interval to the document. readField stands before that step and turns typed
 * text into a 16-bit number or a message for the user. The left and top margins are stored 600
 * lower than the dialog shows them.
 */
#include "core/model/korimo_doc.h"
#include "core/settings/display_settings.h"

#include <gtest/gtest.h>

#include <string>

using namespace korimo;

namespace {

CKorimoDoc &freshDoc()
{
    // One document serves all tests, and each call resets it, so a reference from an earlier call
    // sees the reset as well. Clearing the flag last lets a later IsModified speak for apply
    // alone.
    static CKorimoDoc doc;
    doc.DeleteContents(38000.0);
    doc.SetModifiedFlag(false);
    return doc;
}

} // namespace

TEST(DisplaySettings, DefaultsShowAsTheDialogReadsThem)
{
    const DisplaySettings shown = DisplaySettingsRules::shown(ViewSettings{}, freshDoc());
    // The 800 shown for left and top stands for a stored 200, while right and bottom are stored as
    // shown. The 2 is the document's date interval.
    EXPECT_EQ(shown, (DisplaySettings{800, 800, 800, 800, 2, true, true, true}));
    // The float and curve options start off.
    EXPECT_FALSE(shown.m_bShowFloats || shown.m_bWavyFreeFloat || shown.m_bShowGanttFloat ||
                 shown.m_bCurveByEarliest);
}

TEST(DisplaySettings, TheFourDisplayOptionsRoundTripOneByOne)
{
    // The two tables are paired by index, so an option added to one needs its partner at the same
    // place in the other.
    bool DisplaySettings::*const shown[] = {
        &DisplaySettings::m_bShowFloats, &DisplaySettings::m_bWavyFreeFloat,
        &DisplaySettings::m_bShowGanttFloat, &DisplaySettings::m_bCurveByEarliest};
    bool ViewSettings::*const stored[] = {
        &ViewSettings::m_bShowFloats, &ViewSettings::m_bWavyFreeFloat,
        &ViewSettings::m_bShowGanttFloat, &ViewSettings::m_bCurveByEarliest};
    for (std::size_t i = 0; i < std::size(shown); ++i) {
        CKorimoDoc &doc = freshDoc();
        ViewSettings view;
        DisplaySettings settings = DisplaySettingsRules::shown(view, doc);
        settings.*shown[i] = true;
        DisplaySettingsRules::apply(settings, view, doc);
        // A default view with a single option switched on is compared as a whole, so an option
        // that also changed a neighbour or a margin would show up here.
        ViewSettings expected;
        expected.*stored[i] = true;
        EXPECT_EQ(view, expected) << i;
        EXPECT_TRUE(DisplaySettingsRules::shown(view, doc).*shown[i]) << i;
    }
}

TEST(DisplaySettings, ApplyTakesSixHundredOffLeftAndTopAndMarksModified)
{
    CKorimoDoc &doc = freshDoc();
    ViewSettings view;
    view.m_nZoom = 3;
    // The margins come in the order left, right, top, bottom: 600 becomes 0 for left and top,
    // while 700 and 900 stay as they are.
    DisplaySettingsRules::apply({600, 700, 600, 900, 4, false, true, false}, view, doc);
    ViewSettings expected;
    expected.m_nZoom = 3;
    expected.m_nLeftMargin = 0;
    expected.m_nRightMargin = 700;
    expected.m_nTopMargin = 0;
    expected.m_nBottomMargin = 900;
    expected.m_bShowWorkName = false;
    expected.m_bShowDuration = true;
    expected.m_bShowResourceCurve = false;
    EXPECT_EQ(view, expected) << "zoom and mode untouched";
    EXPECT_EQ(doc.m_nDateInterval, 4);
    EXPECT_TRUE(doc.IsModified());

    // Unchanged values round-trip and still mark the document.
    doc.SetModifiedFlag(false);
    const ViewSettings before = view;
    DisplaySettingsRules::apply(DisplaySettingsRules::shown(view, doc), view, doc);
    EXPECT_EQ(view, before);
    EXPECT_TRUE(doc.IsModified());
}

TEST(DisplaySettings, ReadFieldAcceptsSixteenBitNumbersAndSaneIntervals)
{
    using F = DisplayField;
    struct Case
    {
        F field;
        const char *text;
        std::optional<std::int16_t> value;
    };
    // Left stops at -32168 because taking off 600 gives -32768, the lowest 16-bit value; -32169
    // would give -32769. Right is stored unchanged and so may go down to -32768 itself. Blanks
    // around a number and a leading plus are accepted.
    const Case cases[] = {
        {F::Left, "600", 600},
        {F::Left, " -32168 ", -32168},
        {F::Left, "-32169", std::nullopt}, // its margin would not fit 16 bits
        {F::Right, "-32768", -32768},
        {F::Right, "32767", 32767},
        {F::Bottom, "32768", std::nullopt},
        {F::Top, "+5", 5},
        {F::Top, "", std::nullopt},
        {F::Top, "12a", std::nullopt},
        {F::Top, "1.5", std::nullopt},
        {F::DateInterval, "1", 1},
        {F::DateInterval, "400", 400},
        {F::DateInterval, "0", std::nullopt},
        {F::DateInterval, "-2", std::nullopt},
        {F::DateInterval, "401", std::nullopt},
    };
    for (const Case &c : cases) {
        const Expected<std::int16_t> reading = DisplaySettingsRules::readField(c.field, c.text);
        EXPECT_EQ(reading ? std::optional(*reading) : std::nullopt, c.value) << c.text;
        // The left side is also true for a refusal without a message, so this asks for a message
        // with every refusal as well as success for every accepted text.
        EXPECT_EQ(reading.ok() || reading.problem().message().empty(), c.value.has_value())
            << c.text;
    }
    // The lower limit in the message differs by field, so the wording has to change together with
    // the limits tested above.
    EXPECT_EQ(DisplaySettingsRules::readField(F::Left, "x").problem().message(),
              "请输入一个在-32168和32767之间的整数。");
    EXPECT_EQ(DisplaySettingsRules::readField(F::Right, "x").problem().message(),
              "请输入一个在-32768和32767之间的整数。");
    EXPECT_EQ(DisplaySettingsRules::readField(F::DateInterval, "0").problem().message(),
              "日期间隔(天)必须在1到400之间!");
}

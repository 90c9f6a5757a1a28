/*
 * Switches one dialog option off and on again through apply, checking the stored view after each
 * step and, once it is off, the dialog values too.
 */
#include "core/model/korimo_doc.h"
#include "core/settings/display_settings.h"

#include <gtest/gtest.h>

using namespace korimo;

// "显示前锋线" starts ticked and reaches the view both ways.
TEST(FrontLineOption, StartsOnAndRoundTrips)
{
    CKorimoDoc doc;
    doc.DeleteContents(38000.0);
    ViewSettings view;
    DisplaySettings shown = DisplaySettingsRules::shown(view, doc);
    EXPECT_TRUE(shown.m_bShowFrontLine);
    // Off comes first because on is the default: an apply that ignored the option would otherwise
    // pass.
    shown.m_bShowFrontLine = false;
    DisplaySettingsRules::apply(shown, view, doc);
    EXPECT_FALSE(view.m_bShowFrontLine);
    EXPECT_FALSE(DisplaySettingsRules::shown(view, doc).m_bShowFrontLine);
    shown.m_bShowFrontLine = true;
    DisplaySettingsRules::apply(shown, view, doc);
    EXPECT_TRUE(view.m_bShowFrontLine);
}

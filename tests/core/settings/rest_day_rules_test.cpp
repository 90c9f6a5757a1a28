/*
 * Edits a project's rest days and weekly rest flags on a working copy. The editor takes both from
 * the document when it is constructed, changes its own lists, and writes them back with confirm,
 * which also marks the document modified. Dropping the editor without confirm leaves the document
 * alone. Dates stay in the order entered, are neither sorted nor made unique, and are compared
 * here through their display text.
 */
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/settings/rest_day_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace korimo;

namespace {

double date(int year, int month, int day)
{
    return OleDate::fromYmd({year, month, day});
}

std::vector<std::string> texts(const CRestDayEditor &editor)
{
    std::vector<std::string> out;
    for (double d : editor.dates())
        out.push_back(RestDayText(d));
    return out;
}

class RestDayEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.DeleteContents(date(2005, 1, 1));
        doc.m_restDays = {date(2005, 2, 9)};
        doc.SetModifiedFlag(false);
    }

    CKorimoDoc doc;
};

} // namespace

TEST(RestDayText, YearMonthDayWithoutLeadingZeros)
{
    EXPECT_EQ(RestDayText(date(2005, 3, 8)), "2005年3月8日");
    // The added 0.75 is 18:00 on the same day.
    EXPECT_EQ(RestDayText(date(2026, 12, 22) + 0.75), "2026年12月22日") << "time of day ignored";
    EXPECT_EQ(RestDayText(std::numeric_limits<double>::quiet_NaN()), "无效日期");
}

TEST_F(RestDayEditorTest, KeepsTheOrderEnteredWithRepeats)
{
    CRestDayEditor editor(doc);
    editor.add(date(2005, 5, 10));
    editor.add(date(2005, 5, 1));
    editor.add(date(2005, 5, 1));
    EXPECT_EQ(texts(editor), (std::vector<std::string>{"2005年2月9日", "2005年5月10日",
                                                       "2005年5月1日", "2005年5月1日"}));
}

TEST_F(RestDayEditorTest, InsertGoesBeforeTheSelectedRowAndDeleteRemovesIt)
{
    CRestDayEditor editor(doc);
    editor.add(date(2005, 2, 10));
    ASSERT_TRUE(editor.insert(0, date(2005, 1, 31)).ok());
    // Index 2 is 10 February at this point, after 31 January and 9 February, so the new date lands
    // between those two although it is earlier than both.
    ASSERT_TRUE(editor.insert(2, date(2005, 2, 1)).ok());
    EXPECT_EQ(texts(editor), (std::vector<std::string>{"2005年1月31日", "2005年2月9日",
                                                       "2005年2月1日", "2005年2月10日"}));
    ASSERT_TRUE(editor.remove(1).ok());
    EXPECT_EQ(texts(editor),
              (std::vector<std::string>{"2005年1月31日", "2005年2月1日", "2005年2月10日"}));

    // An empty selection and index 3, one past the last of three rows, must be refused alike.
    for (const std::optional<std::size_t> selected :
         {std::optional<std::size_t>{}, std::optional<std::size_t>{3}}) {
        EXPECT_EQ(editor.insert(selected, date(2005, 3, 1)).problem().message(),
                  CRestDayEditor::kNoSelection);
        EXPECT_EQ(editor.remove(selected).problem().message(), CRestDayEditor::kNoSelection);
    }
    EXPECT_EQ(editor.dates().size(), 3u);
}

TEST_F(RestDayEditorTest, DocumentChangesOnlyOnConfirm)
{
    const std::vector<double> before = doc.m_restDays;
    {
        CRestDayEditor editor(doc);
        ASSERT_TRUE(editor.remove(0).ok());
        editor.weekRest() = {0, 0, 0, 0, 0, 1, 1};
        // Dropped without confirm, as "取消" does.
    }
    EXPECT_EQ(doc.m_restDays, before);
    // The flags run from Monday to Sunday, so a fresh document rests on Sunday alone; the edit
    // above added Saturday.
    EXPECT_EQ(doc.m_bWeekRest, (std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(doc.IsModified());

    CRestDayEditor editor(doc);
    editor.weekRest() = {0, 0, 0, 0, 0, 1, 1};
    editor.add(date(2005, 2, 8));
    editor.confirm(doc);
    EXPECT_EQ(doc.m_bWeekRest, (std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 1, 1}));
    // 8 February stays behind 9 February: confirm copies the list as entered.
    EXPECT_EQ(doc.m_restDays, (std::vector<double>{date(2005, 2, 9), date(2005, 2, 8)}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(RestDayEditorTest, ConfirmWithoutChangeStillMarksModified)
{
    CRestDayEditor(doc).confirm(doc);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_restDays, (std::vector<double>{date(2005, 2, 9)}));
}

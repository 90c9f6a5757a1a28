/*
 * Moves title data such as names, units, password and start date between a property set and a
 * document, then compares what arrived. Applying a set overwrites the fields it holds and marks
 * the document modified, even when nothing differs. A separate check decides whether the texts can
 * be stored and names the first one that cannot. The last test replaces the day of a date while
 * its time of day stays.
 */
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/settings/project_properties.h"

#include <gtest/gtest.h>

using namespace korimo;

namespace {

CProjectProperties sample()
{
    CProjectProperties values;
    // The set is compared whole after the round trip, so trimming these outer blanks would fail
    // it.
    values.m_strProject = " 综合楼 Office ";
    values.m_dtStart = OleDate::fromYmd({2024, 3, 1});
    values.m_strDesignUnit = "设计院";
    values.m_strSupervisor = "监理公司";
    values.m_strManager = "张三";
    values.m_strDrafter = "李四";
    values.m_strChecker = "王五";
    values.m_strReviewer = "赵六";
    values.m_strPassword = "secret";
    return values;
}

} // namespace

TEST(ProjectProperties, RoundTripThroughDocumentMarksModified)
{
    CKorimoDoc doc;
    doc.DeleteContents(1000.5);
    doc.m_strSpare = "spare";
    // Cleared after the setup, so that a set flag further down can come from nothing but the
    // apply.
    doc.SetModifiedFlag(false);

    ApplyProjectProperties(sample(), doc);

    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ProjectPropertiesOf(doc), sample());
    EXPECT_EQ(doc.m_strChecker, "王五"); // the field the title block prints beside "校对人"
    EXPECT_EQ(doc.m_strSpare, "spare");  // texts the dialog does not show stay
    EXPECT_EQ(doc.m_strProducer, CKorimoDoc::kProducer);
}

TEST(ProjectProperties, UnchangedValuesStillMarkModified)
{
    CKorimoDoc doc;
    doc.DeleteContents(1000.0);
    doc.SetModifiedFlag(false);
    ApplyProjectProperties(ProjectPropertiesOf(doc), doc);
    EXPECT_TRUE(doc.IsModified());
}

TEST(ProjectProperties, EmptyTextsAreAccepted)
{
    CProjectProperties values;
    EXPECT_TRUE(CheckProjectProperties(values).ok());
    EXPECT_TRUE(CheckProjectProperties(sample()).ok());
}

TEST(ProjectProperties, UnstorableTextNamesItsField)
{
    struct Case
    {
        std::string CProjectProperties::*field;
        const char *label;
        const char *text;
    };
    // Line breaks are refused in the middle, at the end and as the whole text. Each row spoils one
    // field of an otherwise storable set, so the label in the message must belong to that field.
    const Case cases[] = {
        {&CProjectProperties::m_strProject, "工程名称", "a\nb"},
        {&CProjectProperties::m_strDesignUnit, "设计单位", "x\r"},
        {&CProjectProperties::m_strChecker, "校核人", "😀"}, // outside CP936
        {&CProjectProperties::m_strReviewer, "审核人", "\r\n"},
        {&CProjectProperties::m_strPassword, "密码", "\n"},
    };
    for (const Case &c : cases) {
        CProjectProperties values = sample();
        values.*c.field = c.text;
        const Outcome stored = CheckProjectProperties(values);
        ASSERT_FALSE(stored.ok()) << c.label;
        const std::string &problem = stored.problem().message();
        EXPECT_NE(problem.find(c.label), std::string::npos) << problem;
    }
}

TEST(ProjectProperties, FirstUnstorableFieldIsReported)
{
    CProjectProperties values = sample();
    values.m_strReviewer = "\n";
    // Spoiled after the reviewer yet reported before it: the answer follows the order of the
    // check, not of the edits.
    values.m_strProject = "\n";
    const Outcome stored = CheckProjectProperties(values);
    ASSERT_FALSE(stored.ok());
    const std::string &problem = stored.problem().message();
    EXPECT_NE(problem.find("工程名称"), std::string::npos) << problem;
}

TEST(ProjectProperties, DateWithDayKeepsTimeOfDay)
{
    struct Case
    {
        double stored;
        std::int64_t day;
        double expected;
    };
    // Before day zero the fraction counts away from zero: -1.25 is day -1 at a quarter of the day,
    // so moving it to day 3 gives 3.25. In the other direction 2.5 moved to day -2 becomes -2.5,
    // not -1.5.
    const Case cases[] = {
        {45000.75, 45010, 45010.75},
        {45000.0, 44990, 44990.0},
        {-1.25, 3, 3.25}, // time of a negative date is its fraction's size
        {2.5, -2, -2.5},
        {0.5, 0, 0.5},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(DateWithDay(c.stored, c.day), c.expected) << c.stored << " " << c.day;
}

/*
 * Turns a predecessor text into one tick per work and back again, and checks the column texts
 * shown for a work. TickedWorks compares whole items, split at half-width or full-width commas,
 * with the work names. PredecessorTextFromTicks joins the ticked names from the top, so a trip
 * through both puts items in document order and drops those that name no work.
 */
#include "core/editing/predecessor_pick.h"

#include "core/editing/work_row_texts.h"
#include "editing_fixture.h"

#include <gtest/gtest.h>

using namespace korimo;

using Ticks = std::vector<bool>;

TEST(PredecessorPick, TicksTheWorksTheTextNames)
{
    CKorimoDoc doc;
    // Two works are called A and the last has no name, so "C,A" has to tick rows 0, 2 and 3, and
    // an empty item can be seen to match row 4.
    addWorks(doc, {{"A", ""}, {"B", ""}, {"C", ""}, {"A", ""}, {"", ""}});
    const struct
    {
        const char *text;
        Ticks ticks;
    } cases[] = {
        {"C,A", {true, false, true, true, false}},
        {"A,Z", {true, false, false, true, false}},
        {"B，C", {false, true, true, false, false}},
        {" B", {false, false, false, false, false}}, // items are not trimmed
        {"", {false, false, false, false, false}},
        {"B,,C", {false, true, true, false, true}}, // an empty item names the unnamed work
        {"B,", {false, true, false, false, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TickedWorks(doc.m_works, c.text), c.ticks) << '"' << c.text << '"';
}

TEST(PredecessorPick, BuildsTheTextInDocumentOrder)
{
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}, {"B", ""}, {"C", ""}});

    EXPECT_EQ(PredecessorTextFromTicks(doc.m_works, TickedWorks(doc.m_works, "C,A")), "A,C");
    EXPECT_EQ(PredecessorTextFromTicks(doc.m_works, TickedWorks(doc.m_works, "A,Z")), "A");
    EXPECT_EQ(PredecessorTextFromTicks(doc.m_works, {false, false, false}), "");
    EXPECT_EQ(PredecessorTextFromTicks(doc.m_works, {false, true, true}), "B,C");
}

TEST(WorkRowTexts, ShowsStoredValuesAsTheListDoes)
{
    CGongZuo work;
    work.m_strName = "挖土";
    work.m_nDuration = 5;
    work.m_strPredecessors = "A，B";
    work.m_strFinalPred = "B";
    work.m_nEarlyStart = -1;
    work.m_nEarlyFinish = 4;
    work.m_nLateStart = 2;
    work.m_nLateFinish = 7;
    // The value 2 must also show as 是, so the text cannot depend on the flag being exactly 1.
    work.m_bCritical = 2;
    work.m_nEndNode = 12;
    work.m_nRow = 3;
    work.m_nTotalFloat = 6;
    work.m_nFreeFloat = 0;
    work.m_nDelay = 2;

    EXPECT_EQ(WorkRowTexts(work, true),
              (std::array<std::string, kWorkRowColumns>{"挖土", "5", "A，B", "B", "-1", "4", "2",
                                                        "7", "是", "12", "3", "6", "0", "2"}));
    EXPECT_EQ(WorkRowTexts(CGongZuo(), true)[8], "否");
    // Floats the file does not keep are shown only once an analysis computed them.
    const auto unknown = WorkRowTexts(work, false);
    // Columns 11 and 12 are the total and free float; the row in column 10 is shown either way.
    EXPECT_EQ(unknown[11], "");
    EXPECT_EQ(unknown[12], "");
    EXPECT_EQ(unknown[10], "3");
}

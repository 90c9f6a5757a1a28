/*
 * Appends, inserts and deletes works directly on a document. A command that succeeds marks the
 * document modified; one without a usable row returns a refusal and leaves works and flag alone.
 * Deletion goes by row number and does not touch the predecessor texts of the remaining works.
 */
#include "core/editing/work_list_rules.h"

#include "core/editing/editing_texts.h"
#include "editing_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korimo;

TEST(WorkCommands, NewWorksAreAppendedWithDefaultsAndTheSameName)
{
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}});
    doc.m_works[0].m_nEarlyStart = 5; // a stored analysis result stays until re-analysis

    // The return value is the row of the new work: 1 behind A, then 2.
    EXPECT_EQ(AppendNewWork(doc), 1u);
    EXPECT_EQ(AppendNewWork(doc), 2u);

    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(namesOf(doc), (Names{"A", "新工作", "新工作"}));
    // Comparing with a default work that has only its name set shows that appending fills in
    // nothing else.
    CGongZuo expected;
    expected.m_strName = "新工作";
    EXPECT_EQ(doc.m_works[2], expected);
    EXPECT_EQ(doc.m_works[0].m_nEarlyStart, 5);
}

TEST(WorkCommands, InsertGoesBeforeTheCurrentRow)
{
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}, {"B", ""}});

    ASSERT_TRUE(InsertNewWork(doc, 0).ok());
    // The first insert moved B from row 1 to row 2, so row 2 now puts the new work between A and
    // B.
    ASSERT_TRUE(InsertNewWork(doc, 2).ok());

    EXPECT_EQ(namesOf(doc), (Names{"新工作", "A", "新工作", "B"}));
    EXPECT_TRUE(doc.IsModified());
}

TEST(WorkCommands, InsertAndDeleteWithoutAWorkRefuseAndChangeNothing)
{
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}});
    const std::vector<std::size_t> pastEnd{1, 7};

    for (const Outcome &outcome : {InsertNewWork(doc, std::nullopt), InsertNewWork(doc, 1),
                                   DeleteWorks(doc, {}), DeleteWorks(doc, pastEnd)}) {
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.problem().message(), "请先选择工作!");
    }
    EXPECT_EQ(namesOf(doc), (Names{"A"}));
    EXPECT_FALSE(doc.IsModified());
}

TEST(WorkCommands, DeleteRemovesExactlyTheSelectedRowsAdjacentOrNot)
{
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}, {"B", "A"}, {"C", ""}, {"D", ""}, {"E", "B"}, {"F", ""}});
    // The rows are unsorted and 4 appears twice. They all refer to the list before the call, so B
    // and E go, and F, which moves up, stays.
    const std::vector<std::size_t> rows{4, 1, 4};

    ASSERT_TRUE(DeleteWorks(doc, rows).ok());

    EXPECT_EQ(namesOf(doc), (Names{"A", "C", "D", "F"}));
    EXPECT_TRUE(doc.IsModified());

    const std::vector<std::size_t> firstTwo{0, 1};
    ASSERT_TRUE(DeleteWorks(doc, firstTwo).ok());
    EXPECT_EQ(namesOf(doc), (Names{"D", "F"}));
}

TEST(WorkCommands, DeleteLeavesOtherWorksPredecessorTextsAlone)
{
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}, {"B", "A"}});
    const std::vector<std::size_t> first{0};

    ASSERT_TRUE(DeleteWorks(doc, first).ok());

    EXPECT_EQ(predecessorsOf(doc), (Names{"A"}));
}

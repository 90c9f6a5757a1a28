/*
 * Applies an edited set of values to a work and checks what is written and what is refused. A test
 * takes WorkEditOf() a work, changes some fields and hands the result to ApplyWorkEdit(), which
 * reports a bad name before a bad duration and that before a bad delay. A new name is also carried
 * through the predecessor texts of the document, item by item as the RebuildPredecessorText cases
 * show; without a rename the texts stay as typed.
 */
#include "core/editing/work_edit.h"

#include "core/editing/rename_carry.h"
#include "editing_fixture.h"

#include <gtest/gtest.h>

using namespace korimo;

namespace {

// A, B (after A) and C, with resources on B, as an unmodified document.
void threeWorks(CKorimoDoc &doc)
{
    addWorks(doc, {{"A", ""}, {"B", "A"}, {"C", "B"}});
    doc.m_works[1].m_nDuration = 4;
    doc.m_works[1].m_nDelay = 1;
    doc.m_works[1].m_resources = {{"R1", "钢筋", "吨", 2.0f, "材料", 3.0f}};
    doc.SetModifiedFlag(false);
}

} // namespace

TEST(WorkEdit, WritesEveryFieldAndReplacesTheResources)
{
    CKorimoDoc doc;
    threeWorks(doc);
    CGongZuo &b = doc.m_works[1];
    b.m_nEarlyStart = 9; // analysis results stay until the next analysis
    WorkEdit edit = WorkEditOf(b);
    edit.m_nDuration = 6;
    edit.m_nDelay = 0;
    edit.m_strPredecessors = "A，C";
    edit.m_resources = {{"R2", "木工", "工日", 80.0f, "人工", 1.5f}};

    ASSERT_TRUE(ApplyWorkEdit(doc, b, edit).ok());

    EXPECT_EQ(b.m_nDuration, 6);
    EXPECT_EQ(b.m_nDelay, 0);
    EXPECT_EQ(b.m_strPredecessors, "A，C"); // kept as typed while the name stays
    EXPECT_EQ(b.m_resources, edit.m_resources);
    EXPECT_EQ(b.m_nEarlyStart, 9);
    EXPECT_TRUE(doc.IsModified());
}

TEST(WorkEdit, AnUnchangedConfirmationStillMarksModified)
{
    CKorimoDoc doc;
    threeWorks(doc);
    // A rebuild would turn this text into "B", so the trailing full-width comma reveals whether
    // one took place.
    addWorks(doc, {{"D", "B，"}});
    doc.SetModifiedFlag(false);

    ASSERT_TRUE(ApplyWorkEdit(doc, doc.m_works[1], WorkEditOf(doc.m_works[1])).ok());

    EXPECT_TRUE(doc.IsModified());
    // No rename, so no predecessor text is rebuilt.
    EXPECT_EQ(doc.m_works[3].m_strPredecessors, "B，");
}

TEST(WorkEdit, RefusalsComeInOrderAndLeaveEverythingAsItWas)
{
    const struct
    {
        const char *name;
        std::int32_t duration;
        std::int32_t delay;
        const char *message;
    } cases[] = {
        {"A", 3, 0, "有重名情况,不能修改!"},
        {"A", -1, -1, "有重名情况,不能修改!"},
        {"X", -1, -1, "持续时间不能小于0,修改没有成功!"},
        {"B", -1, 0, "持续时间不能小于0,修改没有成功!"},
        {"X", 0, -1, "延迟时间不能小于0,修改没有成功!"},
    };
    // The rows with several faults fix the order: A with -1 and -1 reports the name, X with -1 and
    // -1 the duration. X with duration 0 gets as far as the delay, so 0 is a valid duration.
    for (const auto &c : cases) {
        CKorimoDoc doc;
        threeWorks(doc);
        const CGongZuo before = doc.m_works[1];
        WorkEdit edit = WorkEditOf(before);
        edit.m_strName = c.name;
        edit.m_nDuration = c.duration;
        edit.m_nDelay = c.delay;
        // Predecessors and resources are changed as well, so that anything written before the
        // refusal shows in the comparison with the copy.
        edit.m_strPredecessors = "C";
        edit.m_resources.clear();

        const Outcome outcome = ApplyWorkEdit(doc, doc.m_works[1], edit);

        EXPECT_EQ(outcome.problem().message(), c.message)
            << c.name << ' ' << c.duration << ' ' << c.delay;
        EXPECT_EQ(doc.m_works[1], before);
        EXPECT_EQ(predecessorsOf(doc), (Names{"", "A", "B"}));
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST(WorkEdit, KeepingTheNameOfADuplicatedWorkIsAllowed)
{
    CKorimoDoc doc;
    // Both works have the same name. Only a changed name is tested for duplicates; otherwise
    // neither work could be edited without renaming it.
    addWorks(doc, {{"新工作", ""}, {"新工作", ""}});

    WorkEdit edit = WorkEditOf(doc.m_works[1]);
    edit.m_nDuration = 2;
    EXPECT_TRUE(ApplyWorkEdit(doc, doc.m_works[1], edit).ok());
    EXPECT_EQ(doc.m_works[1].m_nDuration, 2);
}

TEST(WorkEdit, RenameIsCarriedIntoEveryPredecessorText)
{
    CKorimoDoc doc;
    addWorks(doc,
             {{"A", ""}, {"B", "A"}, {"D", "A,B"}, {"E", "B，F"}, {"F", "X,"}, {"G", "B,,BB"}});
    WorkEdit edit = WorkEditOf(doc.m_works[1]);
    edit.m_strName = "C";

    ASSERT_TRUE(ApplyWorkEdit(doc, doc.m_works[1], edit).ok());

    EXPECT_EQ(namesOf(doc), (Names{"A", "C", "D", "E", "F", "G"}));
    // F's "X," loses its comma although it never named B, because every text is rebuilt. "B,,BB"
    // becomes "C,,BB": the empty item stays, and BB is another name.
    EXPECT_EQ(predecessorsOf(doc), (Names{"", "A", "A,C", "C,F", "X", "C,,BB"}));
}

TEST(WorkEdit, RenameReachesTheEditedWorksOwnText)
{
    // The edited work's new text is rebuilt too, so a self-link follows the rename.
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}, {"B", "A"}});
    WorkEdit edit = WorkEditOf(doc.m_works[1]);
    edit.m_strName = "Z";
    edit.m_strPredecessors = "A，B";

    ASSERT_TRUE(ApplyWorkEdit(doc, doc.m_works[1], edit).ok());

    EXPECT_EQ(doc.m_works[1].m_strPredecessors, "A,Z");
}

TEST(RenameCarry, RebuildsItemByItem)
{
    const struct
    {
        const char *text;
        const char *rebuilt;
    } cases[] = {
        {"", ""},         {"B", "N"},   {"A,B", "A,N"}, {"B，F", "N,F"},     {"X,", "X"},
        {"A,,B", "A,,N"}, {",B", ",N"}, {",", ""},      {"B,B，B", "N,N,N"}, {"BB,b, B", "BB,b, B"},
        {"A，，", "A,"},
    };
    // Exactly one empty item at the end is dropped, so "X," becomes "X" but "A，，" becomes "A,".
    // Empty items elsewhere stay, and neither "b" nor " B" matches B.
    for (const auto &c : cases)
        EXPECT_EQ(RebuildPredecessorText(c.text, "B", "N"), c.rebuilt) << '"' << c.text << '"';
}

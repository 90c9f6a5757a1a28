/*
 * Runs GenerateFlowWorks on small documents and compares the names and predecessor texts that come
 * out. section() builds a chain of three works, and flow() passes the row list on and returns how
 * many works were added. In the expected texts the first copy names only its source, while a later
 * copy names its source and then the source's own predecessors with the suffix.
 */
#include "core/editing/flow_works.h"

#include "editing_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korimo;

namespace {

// A (3 days), B after A (4 days, delayed, with a resource), C after B (2 days).
void section(CKorimoDoc &doc)
{
    addWorks(doc, {{"A", ""}, {"B", "A"}, {"C", "B"}});
    doc.m_works[0].m_nDuration = 3;
    doc.m_works[1].m_nDuration = 4;
    doc.m_works[1].m_nDelay = 2;
    doc.m_works[1].m_nEarlyStart = 3;
    doc.m_works[1].m_bCritical = 1;
    doc.m_works[1].m_resources = {{"R1", "钢筋", "吨", 3.5f, "材料", 1.25f},
                                  {"R2", "木工", "工日", 80.0f, "人工", 2.0f}};
    doc.m_works[2].m_nDuration = 2;
}

std::size_t flow(CKorimoDoc &doc, std::vector<std::size_t> rows)
{
    return GenerateFlowWorks(doc, rows);
}

} // namespace

TEST(FlowWorks, CopiesASectionLinkedWorkByWork)
{
    CKorimoDoc doc;
    section(doc);

    EXPECT_EQ(flow(doc, {0, 1, 2}), 3u);

    EXPECT_EQ(namesOf(doc), (Names{"A", "B", "C", "A-1", "B-1", "C-1"}));
    EXPECT_EQ(predecessorsOf(doc), (Names{"", "A", "B", "A", "B,A-1", "C,B-1"}));
    const CGongZuo &b1 = doc.m_works[4];
    EXPECT_EQ(b1.m_nDuration, 4);
    // Delay and analysis results are zero in the copy although B holds 2, 3 and 1; duration and
    // resources are carried over.
    EXPECT_EQ(b1.m_nDelay, 0);
    EXPECT_EQ(b1.m_nEarlyStart, 0);
    EXPECT_EQ(b1.m_bCritical, 0);
    EXPECT_EQ(b1.m_resources, doc.m_works[1].m_resources);
    EXPECT_EQ(doc.m_works[3].m_nDuration, 3);
    EXPECT_TRUE(doc.IsModified());
}

TEST(FlowWorks, PredecessorCopiesFollowTheSelection)
{
    const struct
    {
        const char *label;
        std::vector<std::size_t> rows;
        Names names;
        Names predecessors;
    } cases[] = {
        {"B and C", {1, 2}, {"A", "B", "C", "B-1", "C-1"}, {"", "A", "B", "B", "C,B-1"}},
        {"C alone", {2}, {"A", "B", "C", "C-1"}, {"", "A", "B", "C"}},
        {"rows 0 and 2", {0, 2}, {"A", "B", "C", "A-1", "C-1"}, {"", "A", "B", "A", "C,B-1"}},
        {"unsorted, twice", {2, 0, 2}, {"A", "B", "C", "A-1", "C-1"}, {"", "A", "B", "A", "C,B-1"}},
    };
    for (const auto &c : cases) {
        CKorimoDoc doc;
        section(doc);
        // The section has 3 works, so the names beyond those are the copies: {2, 0, 2} gives 5 - 3
        // = 2, because the repeated row counts once.
        EXPECT_EQ(flow(doc, c.rows), c.names.size() - 3) << c.label;
        EXPECT_EQ(namesOf(doc), c.names) << c.label;
        EXPECT_EQ(predecessorsOf(doc), c.predecessors) << c.label;
    }
}

TEST(FlowWorks, CopiesGoRightAfterTheLastSelectedWork)
{
    CKorimoDoc doc;
    addWorks(doc, {{"A", ""}, {"B", "A"}, {"C", ""}, {"D", "Z，B,"}, {"E", ""}});

    // B and D are not adjacent, yet both copies go to rows 4 and 5 behind D, and E moves from row
    // 4 to row 6.
    flow(doc, {1, 3});

    EXPECT_EQ(namesOf(doc), (Names{"A", "B", "C", "D", "B-1", "D-1", "E"}));
    // Items naming no work are copied all the same.
    EXPECT_EQ(doc.m_works[5].m_strPredecessors, "D,Z-1,B-1");
}

TEST(FlowWorks, ASecondRunDropsTheItemThatWouldRepeatTheSource)
{
    CKorimoDoc doc;
    section(doc);
    flow(doc, {0, 1, 2});

    // B-1 reads "B,A-1". With the suffix its items become B-1, already there as the source and so
    // left out, and A-1-1, which gives "B-1,A-1-1".
    flow(doc, {3, 4, 5});

    EXPECT_EQ(namesOf(doc), (Names{"A", "B", "C", "A-1", "B-1", "C-1", "A-1-1", "B-1-1", "C-1-1"}));
    EXPECT_EQ(predecessorsOf(doc),
              (Names{"", "A", "B", "A", "B,A-1", "C,B-1", "A-1", "B-1,A-1-1", "C-1,B-1-1"}));
}

TEST(FlowWorks, EmptySelectionAddsNothingButMarksModified)
{
    CKorimoDoc doc;
    section(doc);
    // Cleared here so that the flag seen at the end can only come from the two flow() calls.
    doc.SetModifiedFlag(false);

    EXPECT_EQ(flow(doc, {}), 0u);
    EXPECT_EQ(flow(doc, {7}), 0u);

    EXPECT_EQ(namesOf(doc), (Names{"A", "B", "C"}));
    EXPECT_TRUE(doc.IsModified());
}

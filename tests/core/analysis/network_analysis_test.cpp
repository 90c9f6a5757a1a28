/*
 * Runs small hand-written projects through the network analysis and compares the stored results
 * with known answers. Table cases check whole schedules as one text, for both the analysis and the
 * reference implementation, so the two cannot drift apart unnoticed. The other tests cover the
 * outcomes that refuse a run (a loop, no working day, times beyond the dates) and check that the
 * document is then left as it was. Further tests pin down what a successful run does with an empty
 * project, with stored pass marks and with the modified flag. Each run works on a freshly filled
 * document, because the analysis writes its results into the document it reads.
 */
#include "core/analysis/network_analysis.h"

#include "analysis_fixture.h"
#include "reference_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korimo;

namespace {

using AnalysisFixture::fill;
using AnalysisFixture::scheduleText;
using AnalysisFixture::WorkInput;
using Status = AnalysisOutcome::Status;

// One project and the complete schedule it must produce, run once per analysis by ScheduleTest.
struct ScheduleCase
{
    const char *what;
    std::vector<WorkInput> works;
    bool sundaysRest;
    // One line per work in list order: name, early start and finish, late start and finish, the
    // critical mark, then floats, final predecessor and layout numbers; the total comes last.
    // Times are day boundaries, so a first work of 3 days runs from 0 to 3 and its successor
    // starts at 3, not 4. The comparison is exact, so a change to the text format touches every
    // case.
    const char *expected;
};

class ScheduleTest : public testing::TestWithParam<ScheduleCase>
{
};

// Both analyses must give the schedule the rules define.
TEST_P(ScheduleTest, GivesTheDefinedSchedule)
{
    const ScheduleCase &c = GetParam();
    // Both functions share one signature, so a single loop drives them and the failure text tells
    // which one differed.
    for (auto analyse : {&AnalyseNetwork, &referenceAnalyse}) {
        // A new document for each analysis keeps the second from starting on the results of the
        // first.
        CKorimoDoc doc;
        fill(doc, c.works);
        // The flags run from Monday to Sunday, so index 6 is Sunday.
        if (c.sundaysRest)
            doc.m_bWeekRest[6] = 1;
        EXPECT_EQ(analyse(doc).m_status, Status::Analysed);
        EXPECT_EQ(scheduleText(doc), c.expected)
            << (analyse == &AnalyseNetwork ? "fast" : "reference");
    }
}

// In "chain and branch", A ends at 3, B at 5 and D at 4; D may end at 5 as well, which gives it a
// late start of 4 and a float of 1. In "Sundays rest", B starts at 6, passes over day 7 and works
// on days 8 and 9, so it ends at 9. The third case separates names with a full-width comma, which
// must split them just as the plain one does.
INSTANTIATE_TEST_SUITE_P(
    Projects, ScheduleTest,
    testing::Values(ScheduleCase{"chain and branch",
                                 {{"A", 3}, {"B", 2, "A"}, {"D", 1, "A"}},
                                 false,
                                 "A 0 3 0 3 crit float=0/0 fp= end=2 span=2 row=0 start=1/0\n"
                                 "B 3 5 3 5 crit float=0/0 fp=A end=4 span=1 row=1 start=2/0\n"
                                 "D 3 4 4 5 - float=1/1 fp=A end=3 span=1 row=0 start=2/0\n"
                                 "total 5\n"},
                    ScheduleCase{"delay, and a name no work bears",
                                 {{"X", 3, "", 2}, {"Y", 2, "Nobody"}},
                                 false,
                                 "X 0 5 0 5 crit float=0/0 fp= end=3 span=1 row=1 start=1/0\n"
                                 "Y 0 2 3 5 - float=3/3 fp= end=2 span=1 row=0 start=1/0\n"
                                 "total 5\n"},
                    ScheduleCase{"equal predecessors: the first named wins; zero duration",
                                 {{"P", 2}, {"Q", 2}, {"R", 0, "Q，P", 1}},
                                 false,
                                 "P 0 2 0 2 crit float=0/0 fp= end=2 span=1 row=0 start=1/0\n"
                                 "Q 0 2 0 2 crit float=0/0 fp= end=3 span=1 row=1 start=1/0\n"
                                 "R 2 3 2 3 crit float=0/0 fp=Q end=4 span=1 row=1 start=3/1\n"
                                 "total 3\n"},
                    ScheduleCase{"a shared name refers to both works; the first one is the parent",
                                 {{"X", 2}, {"X", 5}, {"Z", 1, "X"}},
                                 false,
                                 "X 0 2 3 5 - float=3/3 fp= end=2 span=1 row=0 start=1/0\n"
                                 "X 0 5 0 5 crit float=0/0 fp= end=3 span=1 row=1 start=1/0\n"
                                 "Z 5 6 5 6 crit float=0/0 fp=X end=4 span=1 row=0 start=2/0\n"
                                 "total 6\n"},
                    ScheduleCase{"listed before its final predecessor",
                                 {{"B", 2, "A"}, {"A", 3}},
                                 false,
                                 "B 3 5 3 5 crit float=0/0 fp=A end=3 span=1 row=0 start=2/0\n"
                                 "A 0 3 0 3 crit float=0/0 fp= end=2 span=1 row=0 start=1/0\n"
                                 "total 5\n"},
                    ScheduleCase{"one work",
                                 {{"S", 4}},
                                 false,
                                 "S 0 4 0 4 crit float=0/0 fp= end=2 span=1 row=0 start=1/0\n"
                                 "total 4\n"},
                    ScheduleCase{"equal roots: the nearer the head goes first",
                                 {{"M", 2}, {"N", 2}},
                                 false,
                                 "M 0 2 0 2 crit float=0/0 fp= end=2 span=1 row=0 start=1/0\n"
                                 "N 0 2 0 2 crit float=0/0 fp= end=3 span=1 row=1 start=1/0\n"
                                 "total 2\n"},
                    // The tie goes to the sibling placed first: C places its parent N before M.
                    ScheduleCase{"equal roots, the later one reached first",
                                 {{"C", 1, "N"}, {"M", 2}, {"N", 2}},
                                 false,
                                 "C 2 3 2 3 crit float=0/0 fp=N end=4 span=1 row=0 start=3/0\n"
                                 "M 0 2 1 3 - float=1/1 fp= end=2 span=1 row=1 start=1/0\n"
                                 "N 0 2 0 2 crit float=0/0 fp= end=3 span=1 row=0 start=1/0\n"
                                 "total 3\n"},
                    // Works without predecessors have an empty final predecessor; they must not
                    // become children of the work named "".
                    ScheduleCase{"a work with an empty name",
                                 {{"", 2}, {"K", 1, ","}, {"E", 1}},
                                 false,
                                 " 0 2 0 2 crit float=0/0 fp= end=3 span=1 row=1 start=1/0\n"
                                 "K 2 3 2 3 crit float=0/0 fp= end=4 span=1 row=2 start=1/0\n"
                                 "E 0 1 2 3 - float=2/2 fp= end=2 span=1 row=0 start=1/0\n"
                                 "total 3\n"},
                    // The backward count examines the latest finish itself: the Sunday after A
                    // belongs to B's span, and A stays critical from day 0.
                    ScheduleCase{"Sundays rest",
                                 {{"A", 6}, {"B", 2, "A"}},
                                 true,
                                 "A 0 6 0 6 crit float=0/0 fp= end=2 span=1 row=0 start=1/0\n"
                                 "B 6 9 6 9 crit float=0/0 fp=A end=3 span=1 row=0 start=2/0\n"
                                 "total 9\n"}),
    [](const testing::TestParamInfo<ScheduleCase> &param) {
        // Test names may hold only letters, digits and underscores, which rules out the
        // descriptions. A case inserted in the middle renumbers those after it.
        return "case" + std::to_string(param.index);
    });

struct LoopCase
{
    const char *what;
    std::vector<WorkInput> works;
    // Zero-based position in the list, needed because a name can be shared: in the third case both
    // works 0 and 1 are called X, and only the second waits for Y.
    std::size_t reported;
    const char *name;
};

// The work reported need not be part of the loop: in the second case X merely waits for A, which
// loops with B, yet X comes first in the list and is named.
TEST(NetworkAnalysisTest, ReportsTheFirstWorkLeadingIntoALoop)
{
    const LoopCase cases[] = {
        {"names itself", {{"A", 1}, {"B", 1, "B"}}, 1, "B"},
        {"a pair, reached from an earlier work",
         {{"X", 1, "A"}, {"A", 1, "B"}, {"B", 1, "A"}},
         0,
         "X"},
        {"through a shared name", {{"X", 1}, {"X", 1, "Y"}, {"Y", 1, "X"}}, 1, "X"},
        {"through an empty name", {{"", 1, "Q,"}, {"Q", 1, ","}}, 0, ""},
    };
    for (const LoopCase &c : cases) {
        CKorimoDoc doc;
        fill(doc, c.works);
        // No run of these one-day works would yield 77 here or 88 for the total, so a stray write
        // shows up.
        for (CGongZuo &work : doc.m_works)
            work.m_nEarlyFinish = 77;
        doc.m_nTotalDuration = 88;
        const AnalysisOutcome outcome = AnalyseNetwork(doc);
        EXPECT_EQ(outcome.m_status, Status::Loop) << c.what;
        EXPECT_EQ(outcome.m_nLoopWork, c.reported) << c.what;
        EXPECT_EQ(outcome.m_strLoopWork, c.name) << c.what;
        // A refused run changes nothing.
        EXPECT_EQ(doc.m_nTotalDuration, 88) << c.what;
        for (const CGongZuo &work : doc.m_works)
            EXPECT_EQ(work.m_nEarlyFinish, 77) << c.what;
    }
    // The name stands in the message without quotation marks, unlike in the date range message.
    EXPECT_EQ(AnalysisText::loopMessage("A"), "工作名称A的紧前工作出现死循环！！！");
}

// D is reached twice, through A and through B, and a second visit to a finished work must not
// count as a loop. D ends at 1, A at 2 and B at 3, so E ends at 4 with B as its final predecessor,
// although A is named first.
TEST(NetworkAnalysisTest, ADiamondIsNoLoop)
{
    CKorimoDoc doc;
    fill(doc, {{"E", 1, "A,B"}, {"A", 1, "D"}, {"B", 2, "D"}, {"D", 1}});
    ASSERT_EQ(AnalyseNetwork(doc).m_status, Status::Analysed);
    EXPECT_EQ(doc.m_works[0].m_nEarlyFinish, 4);
    EXPECT_EQ(doc.m_works[0].m_strFinalPred, "B");
}

TEST(NetworkAnalysisTest, RefusesACalendarWithoutWorkingDaysAndChangesNothing)
{
    CKorimoDoc doc;
    fill(doc, {{"A", 3}, {"B", 2, "A"}});
    doc.m_bWeekRest = {1, 1, 1, 1, 1, 1, 1};
    // A completed run would store 5, so the preset 9 reveals a write to the total.
    doc.m_nTotalDuration = 9;
    const std::string before = scheduleText(doc);
    EXPECT_EQ(AnalyseNetwork(doc).m_status, Status::NoWorkingDay);
    EXPECT_EQ(scheduleText(doc), before);
}

// Analysed therefore does not imply that a total was written: with an empty list the old value
// stays, rather than becoming 0.
TEST(NetworkAnalysisTest, AProjectWithoutWorksKeepsItsTotalDuration)
{
    CKorimoDoc doc;
    fill(doc, {});
    doc.m_nTotalDuration = 42;
    EXPECT_EQ(AnalyseNetwork(doc).m_status, Status::Analysed);
    EXPECT_EQ(doc.m_nTotalDuration, 42);
}

// Marks left in the works before a run must not make it treat them as already visited, and
// afterwards they are all 0.
TEST(NetworkAnalysisTest, StoredPassMarksNeitherSkipWorksNorSurvive)
{
    CKorimoDoc doc;
    fill(doc, {{"A", 3}, {"B", 2, "A"}, {"D", 1, "A"}});
    CKorimoDoc marked;
    fill(marked, {{"A", 3}, {"B", 2, "A"}, {"D", 1, "A"}});
    for (CGongZuo &work : marked.m_works)
        work.m_bDone = 5;
    AnalyseNetwork(doc);
    AnalyseNetwork(marked);
    EXPECT_EQ(scheduleText(marked), scheduleText(doc));
    for (const CGongZuo &work : marked.m_works)
        EXPECT_EQ(work.m_bDone, 0);
}

// Both values are tried, since the run may neither set nor clear the flag; a caller that wants the
// document marked as modified has to do so itself.
TEST(NetworkAnalysisTest, LeavesTheModifiedFlagAlone)
{
    for (bool modified : {false, true}) {
        CKorimoDoc doc;
        fill(doc, {{"A", 3}});
        doc.SetModifiedFlag(modified);
        AnalyseNetwork(doc);
        EXPECT_EQ(doc.IsModified(), modified);
    }
}

// The sums saturate instead of overflowing, and days that far out name no date:
// the run is refused at the first such work and writes nothing.
TEST(NetworkAnalysisTest, ExtremeStoredValuesAreRefusedInsteadOfOverflowing)
{
    CKorimoDoc doc;
    // A ends at 2147483001, which still fits 32 bits but lies far beyond year 9999. B would end
    // near 4294967001, which does not fit.
    fill(doc, {{"A", 1, "", 2147483000}, {"B", 1000, "A", 2147483000}});
    const std::string before = scheduleText(doc);
    const AnalysisOutcome outcome = AnalyseNetwork(doc);
    ASSERT_EQ(outcome.m_status, Status::OutOfDates);
    // The outcome reuses the loop fields to name the work whose times have no date.
    EXPECT_EQ(outcome.m_nLoopWork, 0u);
    EXPECT_EQ(outcome.m_strLoopWork, "A");
    EXPECT_EQ(scheduleText(doc), before);
}

} // namespace

#include "core/analysis/network_analysis.h"
#include "core/generator/project_generator.h"

#include "analysis_fixture.h"
#include "reference_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace korimo;

namespace {

using Status = AnalysisOutcome::Status;

// Small projects full of the awkward cases: shared, empty and dangling names, both
// commas, empty items, zero and negative durations and delays, rest days and rest
// dates, stored pass marks, stale results and loops.
class RandomProject
{
public:
    explicit RandomProject(unsigned seed) : m_random(seed) {}

    void fill(CKorimoDoc &doc)
    {
        doc.DeleteContents(38000.0 + below(3000) + below(100) / 100.0);
        for (auto &flag : doc.m_bWeekRest)
            flag = chance(20) ? 1 : 0;
        if (chance(2))
            doc.m_bWeekRest = {1, 1, 1, 1, 1, 1, 1};
        for (int i = below(8); i > 0; --i)
            doc.m_restDays.push_back(doc.m_dtStart - 5 + below(80) + below(2) * 0.5);
        doc.m_nTotalDuration = below(50);

        const bool forwardOnly = chance(75);
        const int count = below(26);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(chance(75) ? "W" + std::to_string(i) : kPool[below(std::size(kPool))]);
        for (int i = 0; i < count; ++i) {
            CGongZuo &work = doc.m_works.append();
            work.m_strName = names[static_cast<std::size_t>(i)];
            work.m_nDuration = chance(15) ? below(3) - 2 : below(31);
            work.m_nDelay = chance(70) ? 0 : below(9) - 3;
            work.m_strPredecessors = predecessorText(names, forwardOnly ? i : count);
            work.m_bDone = chance(20) ? 1 + below(3) : 0;
            work.m_nEarlyStart = below(9);
            work.m_nLateStart = below(9);
            work.m_nRow = below(9);
            work.m_nRowSpan = below(9);
            work.m_strFinalPred = "stale";
        }
    }

private:
    static constexpr const char *kPool[] = {"A", "B", "C", "", " A", "甲", "乙,", "W1"};

    int below(std::size_t n) { return static_cast<int>(m_random() % n); }
    bool chance(int percent) { return below(100) < percent; }

    std::string predecessorText(const std::vector<std::string> &names, int earlier)
    {
        std::string text;
        const int items = below(5);
        for (int k = 0; k < items; ++k) {
            if (k > 0 || chance(5))
                text += chance(70) ? "," : "，";
            if (earlier > 0 && chance(75))
                text += names[static_cast<std::size_t>(below(static_cast<std::size_t>(earlier)))];
            else if (chance(50))
                text += "Nobody";
            else if (chance(30))
                text += kPool[below(std::size(kPool))];
        }
        if (chance(10))
            text += ",";
        return text;
    }

    std::mt19937 m_random;
};

// Every field but the loop mark, which is the loop check's own working state.
void expectSameWorks(const CKorimoDoc &fast, const CKorimoDoc &reference, unsigned seed)
{
    ASSERT_EQ(fast.m_works.size(), reference.m_works.size());
    for (std::size_t i = 0; i < fast.m_works.size(); ++i) {
        CGongZuo a = fast.m_works[i];
        CGongZuo b = reference.m_works[i];
        a.m_bLoopMark = b.m_bLoopMark = 0;
        if (a == b)
            continue;
        ADD_FAILURE() << "seed " << seed << " work " << i << "\nfast:\n"
                      << AnalysisFixture::scheduleText(fast) << "reference:\n"
                      << AnalysisFixture::scheduleText(reference);
        return;
    }
}

TEST(AnalysisScaleTest, MatchesTheReferenceOnRandomProjects)
{
    int analysed = 0;
    int loops = 0;
    for (unsigned seed = 1; seed <= 4000; ++seed) {
        CKorimoDoc fast;
        CKorimoDoc reference;
        RandomProject(seed).fill(fast);
        RandomProject(seed).fill(reference);
        const AnalysisOutcome a = AnalyseNetwork(fast);
        const AnalysisOutcome b = referenceAnalyse(reference);
        ASSERT_EQ(a.m_status, b.m_status) << "seed " << seed;
        ASSERT_EQ(a.m_nLoopWork, b.m_nLoopWork) << "seed " << seed;
        ASSERT_EQ(a.m_strLoopWork, b.m_strLoopWork) << "seed " << seed;
        ASSERT_EQ(fast.m_nTotalDuration, reference.m_nTotalDuration) << "seed " << seed;
        expectSameWorks(fast, reference, seed);
        if (HasFailure())
            return;
        analysed += a.m_status == Status::Analysed ? 1 : 0;
        loops += a.m_status == Status::Loop ? 1 : 0;
    }
    // The generator must exercise both outcomes in earnest.
    EXPECT_GT(analysed, 1500) << loops;
    EXPECT_GT(loops, 500);
}

// Generated projects deep enough for long parent chains and many ties of earliest finish
// and duration, each with one predecessor a work (so the reference's literal loop check
// stays affordable), in list order and with the rows shuffled: the run renumbers works
// into dependency order, and every tie the rules break by list position must survive it.
TEST(AnalysisScaleTest, GeneratedTreesMatchTheReferenceInAnyRowOrder)
{
    for (const bool shuffled : {false, true}) {
        CKorimoDoc fast;
        GenerateProject(fast, 2000, 11);
        std::vector<std::unique_ptr<CGongZuo>> rows;
        for (const CGongZuo &work : fast.m_works) {
            rows.push_back(std::make_unique<CGongZuo>(work));
            CGongZuo &row = *rows.back();
            row.m_strPredecessors.resize(std::min(row.m_strPredecessors.find_first_of(",\xEF"),
                                                  row.m_strPredecessors.size()));
            // Shared names join works and their children; the works bearing it start
            // the project, so no loop arises.
            if (rows.size() % 7 == 0) {
                row.m_strName = "重名";
                row.m_strPredecessors.clear();
            } else if (rows.size() % 11 == 0) {
                row.m_strPredecessors = "重名";
            }
        }
        if (shuffled)
            std::shuffle(rows.begin(), rows.end(), std::mt19937(5));
        fast.m_works.clear();
        for (auto &row : rows)
            fast.m_works.append(std::move(row));
        CKorimoDoc reference;
        reference.DeleteContents(fast.m_dtStart);
        reference.m_restDays = fast.m_restDays;
        for (const CGongZuo &work : fast.m_works)
            reference.m_works.append(std::make_unique<CGongZuo>(work));

        const AnalysisOutcome a = AnalyseNetwork(fast);
        const AnalysisOutcome b = referenceAnalyse(reference);
        ASSERT_EQ(a.m_status, Status::Analysed) << shuffled;
        ASSERT_EQ(b.m_status, Status::Analysed) << shuffled;
        ASSERT_EQ(fast.m_nTotalDuration, reference.m_nTotalDuration) << shuffled;
        expectSameWorks(fast, reference, shuffled ? 1 : 0);
    }
}

TEST(AnalysisScaleTest, AChainOfAMillionWorksNeedsNoDeepStack)
{
    constexpr int kWorks = 1'000'000;
    CKorimoDoc doc;
    AnalysisFixture::fill(doc, {});
    for (int i = 0; i < kWorks; ++i) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = "W" + std::to_string(i);
        work.m_nDuration = 1 + i % 3;
        if (i > 0)
            work.m_strPredecessors = "W" + std::to_string(i - 1);
    }
    ASSERT_EQ(AnalyseNetwork(doc).m_status, Status::Analysed);
    // Durations 1, 2, 3 repeat: 333,333 full rounds of 6 days and one more work of 1.
    EXPECT_EQ(doc.m_nTotalDuration, 333'333 * 6 + 1);
    const CGongZuo &last = doc.m_works[kWorks - 1];
    EXPECT_EQ(last.m_nEndNode, kWorks + 1);
    EXPECT_EQ(last.m_nStartNode, kWorks);
    EXPECT_EQ(doc.m_works[0].m_nRowSpan, 1);
    for (const CGongZuo &work : doc.m_works) {
        ASSERT_EQ(work.m_bCritical, 1) << work.m_strName;
        ASSERT_EQ(work.m_nRow, 0) << work.m_strName;
    }

    // The same chain closed into a loop is refused from its first work.
    doc.m_works[0].m_strPredecessors = "W" + std::to_string(kWorks - 1);
    const AnalysisOutcome outcome = AnalyseNetwork(doc);
    EXPECT_EQ(outcome.m_status, Status::Loop);
    EXPECT_EQ(outcome.m_nLoopWork, 0u);
}

// T0, then sixty times: L and R after the previous T, T after L and R. Following every
// path would take 2^60 steps; a check that remembers cleared works takes a few hundred.
void appendLadder(CKorimoDoc &doc, int rungs)
{
    doc.m_works.append().m_strName = "T0";
    doc.m_works[doc.m_works.size() - 1].m_nDuration = 1;
    for (int i = 1; i <= rungs; ++i) {
        const std::string previous = "T" + std::to_string(i - 1);
        const std::string suffix = std::to_string(i);
        for (const char *side : {"L", "R"}) {
            CGongZuo &work = doc.m_works.append();
            work.m_strName = side + suffix;
            work.m_nDuration = side[0] == 'L' ? 1 : 2;
            work.m_strPredecessors = previous;
        }
        CGongZuo &join = doc.m_works.append();
        join.m_strName = "T" + suffix;
        join.m_nDuration = 1;
        join.m_strPredecessors = "L" + suffix + ",R" + suffix;
    }
}

TEST(AnalysisScaleTest, ALadderOfSixtyDiamondsIsCheckedAtOnce)
{
    CKorimoDoc doc;
    AnalysisFixture::fill(doc, {});
    // Z is searched first: the whole ladder lies before the self-loop of Q.
    CGongZuo &z = doc.m_works.append();
    z.m_strName = "Z";
    z.m_strPredecessors = "T60,Q";
    appendLadder(doc, 60);
    CGongZuo &q = doc.m_works.append();
    q.m_strName = "Q";
    q.m_strPredecessors = "Q";

    const AnalysisOutcome loop = AnalyseNetwork(doc);
    EXPECT_EQ(loop.m_status, Status::Loop);
    EXPECT_EQ(loop.m_strLoopWork, "Z");

    doc.m_works[doc.m_works.size() - 1].m_strPredecessors.clear();
    ASSERT_EQ(AnalyseNetwork(doc).m_status, Status::Analysed);
    // Each rung takes the longer side (2 days) plus the join (1 day).
    EXPECT_EQ(doc.m_works.findByName("T60")->m_nEarlyFinish, 1 + 60 * 3);
    EXPECT_EQ(doc.m_works.findByName("T60")->m_strFinalPred, "R60");
    EXPECT_EQ(doc.m_works.findByName("L30")->m_bCritical, 0);
}

} // namespace

/*
 * Runs the crafted files through reading, analysis and drawing, and checks that each is either
 * refused with a message or opens. Two further tests pick one file by name and look closer at what
 * the analysis and the resource curve make of it. The last test swaps the crafted files for chains
 * of a million works and draws them on the counting canvas.
 */
#include "counting_canvas.h"
#include "crafted_files.h"
#include "open_analyse_draw.h"

#include "core/drawing/recording_canvas.h"
#include "core/drawing/resource_usage.h"
#include "core/storage/library_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

using namespace korimo;

namespace {

enum class Expect { Opens, Refused };

// Opens speaks of reading and of the run through to drawing, not of a full analysis:
// durations-overflow.dat opens although its analysis ends with OutOfDates.
const std::map<std::string, Expect> kExpected = {
    {"count-ffffffff-short.dat", Expect::Refused},
    {"text-without-line-feed.dat", Expect::Refused},
    {"node-cycle.dat", Expect::Opens},
    {"days-int32-min.dat", Expect::Opens},
    {"days-int32-max.dat", Expect::Opens},
    {"durations-overflow.dat", Expect::Opens},
    {"date-interval-0.dat", Expect::Opens},
    {"date-interval-minus-5.dat", Expect::Opens},
    {"start-date-0.dat", Expect::Opens},
    {"start-date-3000000.dat", Expect::Opens},
    {"library-negative-count.dat", Expect::Opens},
    {"curve-day-5000.dat", Expect::Opens},
};

} // namespace

TEST(CraftedFiles, EachOpensWithAClearErrorOrACorrectResult)
{
    std::size_t checked = 0;
    for (const CraftedFile &file : CraftedFiles()) {
        SCOPED_TRACE(file.m_strName);
        // The lookup below would throw on an unknown name, so a missing entry is reported here
        // first. The count at the end covers the other direction, an entry for which no file was
        // made.
        ASSERT_TRUE(kExpected.contains(file.m_strName));
        const Expect expect = kExpected.at(file.m_strName);
        ++checked;
        if (file.m_bLibrary) {
            ResourceList library;
            const Outcome read = LibraryFile::read(file.m_strBytes, library);
            EXPECT_EQ(read.ok(), expect == Expect::Opens) << read.problem().message();
            // A count of -5 is read as no entries, so the read succeeds and the list stays empty.
            EXPECT_TRUE(library.empty());
            continue;
        }
        CKorimoDoc doc;
        doc.DeleteContents(0.0);
        const Outcome read = ProjectFile::read(file.m_strBytes, doc);
        EXPECT_EQ(read.ok(), expect == Expect::Opens) << read.problem().message();
        if (!read.ok()) {
            EXPECT_FALSE(read.problem().message().empty());
        }
        // The whole path starts again from the raw bytes, so the document read above plays no part
        // in it.
        EXPECT_EQ(OpenAnalyseDraw<CRecordingCanvas>(file.m_strBytes), expect == Expect::Opens);
    }
    EXPECT_EQ(checked, kExpected.size());
}

// Sums that would wrap saturate, and times no date can name refuse the analysis
// instead of reaching the list and the drawing as a finish before its start.
TEST(CraftedFiles, OverflowingDurationsAreRefusedInsteadOfWrapping)
{
    for (const CraftedFile &file : CraftedFiles()) {
        // The body runs only for a matching name, so this text has to stay equal to the one given
        // in crafted_files.cpp.
        if (file.m_strName != "durations-overflow.dat")
            continue;
        CKorimoDoc doc;
        doc.DeleteContents(0.0);
        ASSERT_TRUE(ProjectFile::read(file.m_strBytes, doc).ok());
        // The results stored in the file are noted before the analysis, because a refused analysis
        // must leave the document's old total and finishes untouched.
        const std::int32_t total = doc.m_nTotalDuration;
        std::vector<std::int32_t> finishes;
        for (const CGongZuo &work : doc.m_works)
            finishes.push_back(work.m_nEarlyFinish);
        const AnalysisOutcome outcome = AnalyseNetwork(doc);
        ASSERT_EQ(outcome.m_status, AnalysisOutcome::Status::OutOfDates);
        // The loop fields point at a work here although the chain A, B, C has no loop; name and
        // index must agree on the same work.
        EXPECT_EQ(outcome.m_strLoopWork, doc.m_works[outcome.m_nLoopWork].m_strName);
        EXPECT_EQ(doc.m_nTotalDuration, total);
        for (std::size_t i = 0; i < finishes.size(); ++i)
            EXPECT_EQ(doc.m_works[i].m_nEarlyFinish, finishes[i]);
    }
}

TEST(CraftedFiles, ResourceCurveCountsWorksFarFromTheStart)
{
    for (const CraftedFile &file : CraftedFiles()) {
        if (file.m_strName != "curve-day-5000.dat")
            continue;
        CKorimoDoc doc;
        doc.DeleteContents(0.0);
        ASSERT_TRUE(ProjectFile::read(file.m_strBytes, doc).ok());
        const CResourceUsage usage(doc.m_works, "R");
        // Day 5001 falls in A, which runs from 5000 to 5003, and day 5006 in B, which runs from
        // 5003 to 5007. Both use R, while day 4000 comes before any work.
        EXPECT_GT(usage.Daily(5001), 0.0f);
        EXPECT_GT(usage.Daily(5006), 0.0f);
        EXPECT_EQ(usage.Daily(4000), 0.0f);
    }
}

TEST(CraftedFiles, MillionWorkChainsAnalyseAndDrawInBothListOrders)
{
    constexpr std::size_t kCount = 1000000;
    // The reversed list starts with W999999, so one pass in list order meets each work before its
    // predecessor. A walk that recursed once per link would go a million calls deep.
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        CKorimoDoc doc;
        doc.DeleteContents(0.0);
        ASSERT_TRUE(ProjectFile::read(ChainProject(kCount, reversed), doc).ok());
        ASSERT_EQ(doc.m_works.size(), kCount);
        ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);

        const CGongZuo &first = *doc.m_works.findByName("W0");
        const CGongZuo &last = *doc.m_works.findByName("W" + std::to_string(kCount - 1));
        EXPECT_LT(first.m_nEarlyFinish, last.m_nEarlyFinish);
        EXPECT_EQ(doc.m_nTotalDuration, last.m_nEarlyFinish);
        std::size_t critical = 0;
        for (const CGongZuo &work : doc.m_works)
            critical += work.m_bCritical != 0 ? 1 : 0;
        // A single chain without rest days has no slack anywhere, so one work that is not critical
        // means a wrong late date.
        EXPECT_EQ(critical, kCount);

        for (const DisplayMode mode :
             {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
            ViewSettings settings;
            settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
            // A fresh canvas for each mode keeps the count from carrying over from the mode
            // before.
            CCountingCanvas canvas;
            DrawPage(canvas, doc, settings, ComputePageGeometry(kDefaultPaper, settings),
                     PageOutput::Print);
            EXPECT_GT(canvas.calls(), kCount) << static_cast<int>(mode);
        }
    }
}

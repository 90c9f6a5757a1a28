// Times that no date can name (years 100 to 9999) refuse the analysis, naming the
// first such work, and leave every stored result as it was.
#include "core/analysis/network_analysis.h"

#include "analysis_fixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace korimo;

namespace {

using AnalysisFixture::fill;
using AnalysisFixture::scheduleText;
using AnalysisFixture::WorkInput;
using Status = AnalysisOutcome::Status;

TEST(DateRangeTest, WorkWhoseTimesLeaveTheDatesIsNamed)
{
    struct Case
    {
        const char *what;
        std::vector<WorkInput> works;
        OleDate::Ymd start;
        Status status;
        const char *named;
    };
    const std::vector<Case> cases = {
        {"ordinary", {{"A", 3}, {"B", 2, "A"}}, {2005, 1, 3}, Status::Analysed, ""},
        {"longest duration",
         {{"A", 3}, {"B", INT_MAX, "A"}},
         {2005, 1, 3},
         Status::OutOfDates,
         "B"},
        {"huge delay", {{"A", 3}, {"B", 2, "A", INT_MAX}}, {2005, 1, 3}, Status::OutOfDates, "B"},
        // The successor's times leave the dates too; the first in list order is named.
        {"huge first work", {{"A", INT_MAX}, {"B", 1, "A"}}, {2005, 1, 3}, Status::OutOfDates, "A"},
        {"last day that has a date", {{"A", 31}}, {9999, 12, 1}, Status::Analysed, ""},
        {"one day past it", {{"A", 32}}, {9999, 12, 1}, Status::OutOfDates, "A"},
        {"first day, before the start", {{"A", 1}}, {100, 1, 2}, Status::Analysed, ""},
        {"a day before the first date", {{"A", 1}}, {100, 1, 1}, Status::OutOfDates, "A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CKorimoDoc doc;
        fill(doc, c.works);
        doc.m_dtStart = OleDate::fromYmd(c.start);
        doc.m_nTotalDuration = 77;
        const std::string before = scheduleText(doc);
        const AnalysisOutcome outcome = AnalyseNetwork(doc);
        EXPECT_EQ(outcome.m_status, c.status);
        if (c.status == Status::Analysed)
            continue;
        EXPECT_EQ(outcome.m_strLoopWork, c.named);
        EXPECT_EQ(scheduleText(doc), before); // nothing written, total kept
        EXPECT_NE(AnalysisText::dateRangeMessage(outcome.m_strLoopWork)
                      .find(std::string("“") + c.named + "”"),
                  std::string::npos);
    }
}

} // namespace

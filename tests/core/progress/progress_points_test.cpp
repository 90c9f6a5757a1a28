// Points, delays and effects at a check, and the forecast from it.
#include "core/progress/progress_fixture.h"
#include "core/progress/progress_forecast.h"
#include "core/progress/progress_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace korimo;

namespace {

// One line per work with a point: "name point delay TF FF effect".
std::string pointTable(const CKorimoDoc &doc, const CheckEvaluation &evaluation)
{
    std::ostringstream out;
    for (const WorkProgress &work : evaluation.m_works) {
        if (!work.m_bHasPoint)
            continue;
        out << doc.m_works[work.m_nWork].m_strName << ' ' << ProgressPoints::dayText(work.m_fPoint)
            << ' ' << ProgressPoints::dayText(work.m_fDelay) << ' ' << work.m_nTotalFloat << ' '
            << work.m_nFreeFloat << ' ' << ProgressPoints::effectText(work) << '\n';
    }
    return out.str();
}

} // namespace

TEST(ProgressPointsTest, TheWorkedExample)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    ASSERT_EQ(doc.m_nTotalDuration, 10);
    CProgressCheck check = checkAtDay(doc, 5);
    EXPECT_EQ(ProgressPoints::checkDayOf(doc, check.m_nDate), 5);
    check.m_entries = {percentOf(doc, 2, 50), remainingOf(doc, 3, 2), percentOf(doc, 1, 75)};

    const auto evaluation = ProgressPoints::evaluate(doc, check);
    ASSERT_TRUE(evaluation);
    // A finished on plan, E and F not due: no points.
    EXPECT_EQ(pointTable(doc, *evaluation), "B 3 2 1 1 影响总工期 1 天\n"
                                            "C 4 1 0 0 影响总工期 1 天\n"
                                            "D 4 1 2 2 无影响\n");
    EXPECT_EQ(evaluation->m_works[0].m_state, WorkProgress::State::Finished);
    EXPECT_EQ(evaluation->m_works[4].m_state, WorkProgress::State::NotStarted);

    const auto forecast = ProgressForecasting::forecast(doc, check);
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->m_nPlannedTotal, 10);
    EXPECT_EQ(forecast->m_nForecastTotal, 11);
    // The forecast reads the document only.
    EXPECT_EQ(doc.m_nTotalDuration, 10);
    EXPECT_EQ(doc.m_works[5].m_nEarlyFinish, 10);
}

TEST(ProgressPointsTest, WorksWithoutEntriesAreOnPlan)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    const auto evaluation = ProgressPoints::evaluate(doc, checkAtDay(doc, 4));
    ASSERT_TRUE(evaluation);
    // At day 4: A finished (EF 3), B (0-4) finished at the check, C and D in progress
    // at the check date, E and F not started.
    EXPECT_EQ(pointTable(doc, *evaluation), "C 4 0 0 0 无影响\nD 4 0 2 2 无影响\n");
    const auto forecast = ProgressForecasting::forecast(doc, checkAtDay(doc, 4));
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->m_nForecastTotal, 10);
}

TEST(ProgressPointsTest, FinishedAheadAndNotStartedBehind)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    CProgressCheck check = checkAtDay(doc, 5);
    // D done two days early: ahead by its remaining plan; E is due at 5, 0 % gives no
    // point; C at 0 % sits at its start, behind by 2.
    check.m_entries = {percentOf(doc, 3, 100), percentOf(doc, 4, 0), percentOf(doc, 2, 0)};
    const auto evaluation = ProgressPoints::evaluate(doc, check);
    ASSERT_TRUE(evaluation);
    EXPECT_EQ(pointTable(doc, *evaluation), "C 3 2 0 0 影响总工期 2 天\nD 6 -1 2 2 无影响\n");
    const auto forecast = ProgressForecasting::forecast(doc, check);
    ASSERT_TRUE(forecast);
    // C needs 2 more days from 5 (to 7), E 3 more (10), F 2 (12).
    EXPECT_EQ(forecast->m_nForecastTotal, 12);
}

TEST(ProgressPointsTest, WorksAfterALateWorkWaitForItInTheForecast)
{
    // A 4 -> B 3 -> C 2 (planned 9), and D alone; A is half done when B and C were
    // due, so neither can stand on plan: they follow A with their full durations. The
    // forecast then slips by exactly what A's effect text says.
    struct Case
    {
        const char *name;
        std::int32_t durationD;
        std::int64_t checkDay;
        const char *table;
        std::int32_t forecast;
    };
    const Case cases[] = {
        // Check at 8: B (4-7) due finished, C (7-9) due in progress; A 2 days to go.
        {"A critical", 1, 8, "A 2 6 0 0 影响总工期 6 天\nC 8 0 0 0 无影响\n", 15},
        // D 12 gives the chain 3 days of float: only 3 of the 6 reach the total.
        {"A with float", 12, 8, "A 2 6 3 0 影响总工期 3 天\nC 8 0 3 3 无影响\nD 8 0 0 0 无影响\n",
         15},
        // Check at 5: B (4-7) due in progress, but it cannot have started: A ends at 7
        // and B needs all 3 days, not the 2 its plan had left.
        {"B due in progress", 1, 5, "A 2 3 0 0 影响总工期 3 天\nB 5 0 0 0 无影响\n", 12},
    };
    for (const Case &c : cases) {
        CKorimoDoc doc;
        makeAnalysedProject(doc, {2025, 3, 3}, kNoRest,
                            {{"A", 4}, {"B", 3, "A"}, {"C", 2, "B"}, {"D", c.durationD}});
        CProgressCheck check = checkAtDay(doc, c.checkDay);
        check.m_entries = {percentOf(doc, 0, 50)};
        const auto evaluation = ProgressPoints::evaluate(doc, check);
        ASSERT_TRUE(evaluation) << c.name;
        EXPECT_EQ(pointTable(doc, *evaluation), c.table) << c.name;
        const auto forecast = ProgressForecasting::forecast(doc, check);
        ASSERT_TRUE(forecast) << c.name;
        EXPECT_EQ(forecast->m_nPlannedTotal, std::max(9, c.durationD)) << c.name;
        EXPECT_EQ(forecast->m_nForecastTotal, c.forecast) << c.name;
    }
}

TEST(ProgressPointsTest, RestDaysCountOnlyWorkingDays)
{
    CKorimoDoc doc;
    // Saturdays and Sundays rest; A Monday to Friday (days 1-5), B 3 days after the
    // weekend (days 8-10), C two days.
    makeAnalysedProject(doc, {2025, 3, 3}, kWeekendRest, {{"A", 5}, {"B", 3, "A"}, {"C", 2}});
    ASSERT_EQ(doc.m_works[1].m_nEarlyStart, 5);
    ASSERT_EQ(doc.m_works[1].m_nEarlyFinish, 10);

    struct Case
    {
        const char *name;
        std::int64_t checkDay;
        ProgressEntry entry;
        const char *table;
    };
    const Case cases[] = {
        // Tuesday 11 March: B 2 days to go sits at Monday's end, one working day behind.
        {"remaining on a working day", 9, remainingOf(doc, 1, 2), "B 8 1 0 0 影响总工期 1 天\n"},
        // Three days to go: nothing done, the point back over the weekend at B's start,
        // two working days (Monday and Tuesday) behind, though four calendar days lie
        // between.
        {"remaining across the weekend", 9, remainingOf(doc, 1, 3), "B 5 2 0 0 影响总工期 2 天\n"},
        // The percent is taken along the arrow's calendar length.
        {"percent", 9, percentOf(doc, 1, 40), "B 7 2 0 0 影响总工期 2 天\n"},
        // Check on Sunday 9 March (day 7): a point at B's start or at the check date is
        // on plan, one at Monday's end a working day ahead; A at 80 % is behind by
        // Friday only.
        {"check on a rest day, on plan", 7, remainingOf(doc, 1, 3), "B 5 0 0 0 无影响\n"},
        {"check on a rest day, ahead", 7, remainingOf(doc, 1, 2), "B 8 -1 0 0 无影响\n"},
        {"check on a rest day, behind", 7, percentOf(doc, 0, 80),
         "A 4 1 0 0 影响总工期 1 天\nB 7 0 0 0 无影响\n"},
    };
    for (const Case &c : cases) {
        CProgressCheck check = checkAtDay(doc, c.checkDay);
        check.m_entries = {c.entry};
        const auto evaluation = ProgressPoints::evaluate(doc, check);
        ASSERT_TRUE(evaluation) << c.name;
        EXPECT_EQ(pointTable(doc, *evaluation), c.table) << c.name;
    }
}

TEST(ProgressPointsTest, TheForecastSkipsRestDays)
{
    CKorimoDoc doc;
    makeAnalysedProject(doc, {2025, 3, 3}, kWeekendRest, {{"A", 5}, {"B", 3, "A"}, {"C", 2}});
    // Friday (day 5): A with 2 days to go ends the next Tuesday (day 9), B follows on
    // Wednesday to Friday (day 12).
    CProgressCheck check = checkAtDay(doc, 5);
    check.m_entries = {remainingOf(doc, 0, 2)};
    const auto forecast = ProgressForecasting::forecast(doc, check);
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->m_nPlannedTotal, 10);
    EXPECT_EQ(forecast->m_nForecastTotal, 12);
}

TEST(ProgressPointsTest, APointBeforeTheWorkingPartSitsOnTheStartRow)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    CGongZuo &d = doc.m_works[3];
    d.m_nStartRow = 0;
    d.m_nRow = 2;
    d.m_nDelay = 1; // working part from day 4 (stored results as a drag would leave them)
    d.m_nEarlyFinish = 7;
    CProgressCheck check = checkAtDay(doc, 5);
    check.m_entries = {percentOf(doc, 3, 0)};
    auto evaluation = ProgressPoints::evaluate(doc, check);
    ASSERT_TRUE(evaluation);
    EXPECT_DOUBLE_EQ(evaluation->m_works[3].m_fPoint, 4.0);
    EXPECT_EQ(evaluation->m_works[3].m_nPointRow, 2); // 0 %: on the end row

    check.m_entries = {remainingOf(doc, 3, 5)}; // more than planned: back in the delay
    evaluation = ProgressPoints::evaluate(doc, check);
    ASSERT_TRUE(evaluation);
    EXPECT_DOUBLE_EQ(evaluation->m_works[3].m_fPoint, 2.0);
    EXPECT_EQ(evaluation->m_works[3].m_nPointRow, 0);
}

TEST(ProgressPointsTest, EntriesCountOnlyForTheWorkTheyName)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    CProgressCheck check = checkAtDay(doc, 4);
    // Position 2 is C: an entry naming B there, and one past the end, are ignored.
    check.m_entries = {{2, "B", ProgressEntry::Kind::Percent, 10},
                       {9, "C", ProgressEntry::Kind::Percent, 10}};
    const auto evaluation = ProgressPoints::evaluate(doc, check);
    ASSERT_TRUE(evaluation);
    EXPECT_FALSE(evaluation->m_works[2].m_bEntered);
    EXPECT_FALSE(evaluation->m_works[1].m_bEntered);
    EXPECT_DOUBLE_EQ(evaluation->m_works[2].m_fPoint, 4.0); // on plan
}

TEST(ProgressPointsTest, NoWorkingDayGivesNoEvaluation)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    doc.m_bWeekRest = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(ProgressPoints::evaluate(doc, checkAtDay(doc, 5)));
    EXPECT_FALSE(ProgressForecasting::forecast(doc, checkAtDay(doc, 5)));
}

TEST(ProgressPointsTest, DayTexts)
{
    EXPECT_EQ(ProgressPoints::dayText(1.0), "1");
    EXPECT_EQ(ProgressPoints::dayText(-2.0), "-2");
    EXPECT_EQ(ProgressPoints::dayText(1.5), "1.5");
    EXPECT_EQ(ProgressPoints::dayText(-0.0), "0");
    EXPECT_EQ(ProgressPoints::dayText(0.9999999999), "1");
}

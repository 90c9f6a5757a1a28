#include "core/drawing/resource_usage.h"

#include "core/model/ole_date.h"
#include "core/model/working_calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>

using namespace korimo;

namespace {

void AddWork(WorkList &works, std::int32_t es, std::int32_t lf, ResourceList resources)
{
    CGongZuo &work = works.append();
    work.m_nEarlyStart = es;
    work.m_nLateFinish = lf;
    work.m_resources = std::move(resources);
}

ResourceUse Use(const std::string &code, float amount)
{
    ResourceUse use;
    use.m_strCode = code;
    use.m_fAmount = amount;
    return use;
}

} // namespace

TEST(FindShownResource, TakesTheFirstShownRecordAndItsTexts)
{
    ResourceList library{Use("R1", 0.0f), Use("R2", 1.0f), Use("R3", 1.0f)};
    library[1].m_strName = "水泥";
    library[1].m_strUnit = "吨";
    const auto shown = FindShownResource(library);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->m_strCode, "R2");
    EXPECT_EQ(shown->m_strTitle, "水泥消耗曲线");
    EXPECT_EQ(shown->m_strUnitText, "单位:吨");
}

TEST(FindShownResource, NoneShownOrFirstShownWithoutCodeGivesNothing)
{
    EXPECT_FALSE(FindShownResource({Use("R1", 0.0f)}).has_value());
    EXPECT_FALSE(FindShownResource({}).has_value());
    // The first shown record decides even when a later one has a code.
    EXPECT_FALSE(FindShownResource({Use("", 1.0f), Use("R2", 1.0f)}).has_value());
}

// The days of a work add up to its amount: 60 工日 over days 2 .. 6 are 12 a day (not
// 60 / (6 - 2) = 15, which drew 75).
TEST(ResourceUsage, SpreadsTheAmountOverTheDaysItCovers)
{
    WorkList works;
    AddWork(works, 2, 6, {Use("R", 60.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(1), 0.0f);
    for (std::int64_t day = 2; day <= 6; ++day)
        EXPECT_EQ(usage.Daily(day), 12.0f) << day;
    EXPECT_EQ(usage.Daily(7), 0.0f);
    EXPECT_EQ(usage.Peak(), 12.0f);
}

TEST(ResourceUsage, OverlapsAddUpAndOnlyTheFirstMatchingEntryOfAWorkCounts)
{
    WorkList works;
    AddWork(works, 0, 4, {Use("X", 100.0f), Use("R", 4.0f), Use("R", 50.0f)});
    AddWork(works, 3, 5, {Use("R", 6.0f)});
    AddWork(works, 1, 9, {Use("X", 9.0f)});
    AddWork(works, 5, 4, {Use("R", 7.0f)}); // ES > LF adds nothing
    const CResourceUsage usage(works, "R");
    const std::array<float, 7> expected{0.8f, 0.8f, 0.8f, 2.8f, 2.8f, 2.0f, 0.0f};
    for (std::size_t day = 0; day < expected.size(); ++day)
        EXPECT_EQ(usage.Daily(static_cast<std::int64_t>(day)), expected[day]) << day;
    EXPECT_EQ(usage.Peak(), 2.8f);
}

TEST(ResourceUsage, SingleDayWorkPutsItsWholeAmountOnThatDay)
{
    WorkList works;
    AddWork(works, 7, 7, {Use("R", 5.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(6), 0.0f);
    EXPECT_EQ(usage.Daily(7), 5.0f);
    EXPECT_EQ(usage.Daily(8), 0.0f);
    EXPECT_EQ(usage.Peak(), 5.0f);
}

// The peak is that of the days as drawn: a day that works raise and lower again is
// counted by what it ends with, whatever order the works come in.
TEST(ResourceUsage, PeakIsTheLargestDayAsDrawn)
{
    WorkList works;
    AddWork(works, 3, 3, {Use("R", 5.0f)});
    AddWork(works, 3, 3, {Use("R", -5.0f)});
    AddWork(works, 2, 2, {Use("R", -1.0f)});
    AddWork(works, 2, 3, {Use("R", 3.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(2), 0.5f);
    EXPECT_EQ(usage.Daily(3), 1.5f);
    EXPECT_EQ(usage.Peak(), 1.5f);
}

TEST(ResourceUsage, NegativeOnlyOrZeroAmountsLeaveThePeakAtZero)
{
    WorkList works;
    AddWork(works, 1, 3, {Use("R", -6.0f)});
    AddWork(works, 2, 4, {Use("R", 0.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(2), -2.0f);
    EXPECT_EQ(usage.Peak(), 0.0f);
}

TEST(ResourceUsage, DaysFarOutsideTheFirstThousandAreKept)
{
    WorkList works;
    AddWork(works, -4, -2, {Use("R", 6.0f)});
    AddWork(works, 1500, 1502, {Use("R", 10.0f)});
    // Spans that a per-day table could neither hold nor walk in reasonable time.
    AddWork(works, INT_MIN, INT_MAX, {Use("R", 0.0f)});
    AddWork(works, 2000000000, INT_MAX, {Use("R", 1.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(-3), 2.0f);
    EXPECT_EQ(usage.Daily(1501), 10.0f / 3.0f);
    EXPECT_EQ(usage.Daily(1503), 0.0f);
    EXPECT_GT(usage.Daily(INT_MAX), 0.0f);
    EXPECT_EQ(usage.Peak(), 10.0f / 3.0f);
}

TEST(ResourceUsage, NonFiniteAmountsAreLeftOut)
{
    WorkList works;
    AddWork(works, 1, 2, {Use("R", std::numeric_limits<float>::quiet_NaN())});
    AddWork(works, 1, 2, {Use("R", std::numeric_limits<float>::infinity())});
    AddWork(works, 1, 2, {Use("R", 2.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(1), 1.0f);
    EXPECT_EQ(usage.Peak(), 1.0f);
}

// The per-day table of 1000 slots, written literally, as the reference for the marks:
// every day adds the shares of its works and is rounded once. Amounts in quarters keep
// every sum exact, so the values must be identical, and each work's days must add up
// to its amount.
TEST(ResourceUsage, MatchesAPerDayTableOnRandomProjects)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> dayDist(0, 120);
    std::uniform_int_distribution<int> quarterDist(-80, 400);
    for (int round = 0; round < 50; ++round) {
        WorkList works;
        for (int i = 0; i < 40; ++i) {
            const std::int32_t es = dayDist(random);
            AddWork(works, es, es + dayDist(random) / 4 - 5,
                    {Use(i % 3 ? "R" : "X", static_cast<float>(quarterDist(random)) / 4.0f)});
        }
        std::array<double, 1000> daily{};
        for (const CGongZuo &work : works) {
            const ResourceUse &use = work.m_resources.front();
            if (use.m_strCode != "R" || work.m_nEarlyStart > work.m_nLateFinish)
                continue;
            const std::int32_t days = work.m_nLateFinish - work.m_nEarlyStart + 1;
            for (std::int32_t d = work.m_nEarlyStart; d <= work.m_nLateFinish; ++d)
                daily[static_cast<std::size_t>(d)] += static_cast<double>(use.m_fAmount) / days;
        }
        float peak = 0.0f;
        const CResourceUsage usage(works, "R");
        for (std::size_t d = 0; d < daily.size(); ++d) {
            ASSERT_EQ(usage.Daily(static_cast<std::int64_t>(d)), static_cast<float>(daily[d]))
                << round << " day " << d;
            peak = std::max(peak, static_cast<float>(daily[d]));
        }
        ASSERT_EQ(usage.Peak(), peak) << round;
    }
}

TEST(ResourceUsage, EachWorksDaysAddUpToItsAmount)
{
    for (std::int32_t days = 1; days <= 40; ++days) {
        WorkList works;
        AddWork(works, 10, 10 + days - 1, {Use("R", 60.0f)});
        const CResourceUsage usage(works, "R");
        double sum = 0.0;
        for (std::int64_t d = 0; d < 100; ++d)
            sum += usage.Daily(d);
        EXPECT_NEAR(sum, 60.0, 60.0 * 1e-6) << days;
    }
}

namespace {

// Monday 3 March 2025 is day 1; Sundays (days 7, 14, ...) rest.
CWorkingCalendar SundaysRest()
{
    return CWorkingCalendar(OleDate::fromYmd({2025, 3, 3}), {0, 0, 0, 0, 0, 0, 1}, {});
}

void AddBar(WorkList &works, std::int32_t es, std::int32_t ef, float amount)
{
    CGongZuo &work = works.append();
    work.m_nEarlyStart = es;
    work.m_nEarlyFinish = ef;
    work.m_nLateFinish = ef + 20; // not used by the bars
    work.m_resources = {Use("R", amount)};
}

} // namespace

// 资源曲线按最早时间: the working days of the Gantt bar carry the amount.
TEST(ResourceUsageByBars, SpreadsOverTheWorkingDaysOfTheBar)
{
    const CWorkingCalendar calendar = SundaysRest();
    WorkList works;
    AddBar(works, 0, 8, 70.0f); // days 1 .. 8, Sunday 7 rests: 7 working days
    AddBar(works, 3, 3, 50.0f); // no bar, nothing to carry it
    const CResourceUsage usage(works, "R", calendar);
    double sum = 0.0;
    for (std::int64_t day = -2; day <= 12; ++day) {
        const bool covered = day >= 1 && day <= 8 && day != 7;
        EXPECT_EQ(usage.Daily(day), covered ? 10.0f : 0.0f) << day;
        sum += usage.Daily(day);
    }
    EXPECT_EQ(sum, 70.0);
    EXPECT_EQ(usage.Peak(), 10.0f);
}

// Two bars meet only on a Sunday: neither uses anything there, so the peak is that of
// a working day.
TEST(ResourceUsageByBars, RestDaysNeitherCarryNorRaiseThePeak)
{
    const CWorkingCalendar calendar = SundaysRest();
    WorkList works;
    AddBar(works, 5, 7, 10.0f); // Saturday 6 works, Sunday 7 rests
    AddBar(works, 6, 8, 10.0f); // Sunday 7 rests, Monday 8 works
    const CResourceUsage usage(works, "R", calendar);
    EXPECT_EQ(usage.Daily(6), 10.0f);
    EXPECT_EQ(usage.Daily(7), 0.0f);
    EXPECT_EQ(usage.Daily(8), 10.0f);
    EXPECT_EQ(usage.Peak(), 10.0f);
}

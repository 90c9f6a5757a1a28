#include "core/drawing/resource_usage.h"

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

TEST(ResourceUsage, SpreadsAmountOverLatestFinishMinusEarliestStart)
{
    WorkList works;
    AddWork(works, 2, 6, {Use("R", 8.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(1), 0.0f);
    for (std::int64_t day = 2; day <= 6; ++day)
        EXPECT_EQ(usage.Daily(day), 2.0f) << day;
    EXPECT_EQ(usage.Daily(7), 0.0f);
    EXPECT_EQ(usage.Peak(), 2.0f);
}

TEST(ResourceUsage, OverlapsAddUpAndOnlyTheFirstMatchingEntryOfAWorkCounts)
{
    WorkList works;
    AddWork(works, 0, 4, {Use("X", 100.0f), Use("R", 4.0f), Use("R", 50.0f)});
    AddWork(works, 3, 5, {Use("R", 6.0f)});
    AddWork(works, 1, 9, {Use("X", 9.0f)});
    AddWork(works, 5, 4, {Use("R", 7.0f)}); // ES > LF adds nothing
    const CResourceUsage usage(works, "R");
    const std::array<float, 7> expected{1.0f, 1.0f, 1.0f, 4.0f, 4.0f, 3.0f, 0.0f};
    for (std::size_t day = 0; day < expected.size(); ++day)
        EXPECT_EQ(usage.Daily(static_cast<std::int64_t>(day)), expected[day]) << day;
    EXPECT_EQ(usage.Peak(), 4.0f);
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

TEST(ResourceUsage, PeakCountsValuesReachedBeforeLaterWorksLowerThem)
{
    WorkList works;
    AddWork(works, 3, 3, {Use("R", 5.0f)});
    AddWork(works, 3, 3, {Use("R", -5.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(3), 0.0f);
    EXPECT_EQ(usage.Peak(), 5.0f);
}

TEST(ResourceUsage, NegativeOnlyOrZeroAmountsLeaveThePeakAtZero)
{
    WorkList works;
    AddWork(works, 1, 3, {Use("R", -6.0f)});
    AddWork(works, 2, 4, {Use("R", 0.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(2), -3.0f);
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
    EXPECT_EQ(usage.Daily(-3), 3.0f);
    EXPECT_EQ(usage.Daily(1501), 5.0f);
    EXPECT_EQ(usage.Daily(1503), 0.0f);
    EXPECT_GT(usage.Daily(INT_MAX), 0.0f);
    EXPECT_EQ(usage.Peak(), 5.0f);
}

TEST(ResourceUsage, NonFiniteAmountsAreLeftOut)
{
    WorkList works;
    AddWork(works, 1, 2, {Use("R", std::numeric_limits<float>::quiet_NaN())});
    AddWork(works, 1, 2, {Use("R", std::numeric_limits<float>::infinity())});
    AddWork(works, 1, 2, {Use("R", 2.0f)});
    const CResourceUsage usage(works, "R");
    EXPECT_EQ(usage.Daily(1), 2.0f);
    EXPECT_EQ(usage.Peak(), 2.0f);
}

// The per-day table of 1000 slots, written literally, as the reference for the runs.
TEST(ResourceUsage, MatchesAPerDayTableOnRandomProjects)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> dayDist(0, 120);
    std::uniform_real_distribution<float> amountDist(-20.0f, 100.0f);
    for (int round = 0; round < 50; ++round) {
        WorkList works;
        for (int i = 0; i < 40; ++i) {
            const std::int32_t es = dayDist(random);
            AddWork(works, es, es + dayDist(random) / 4 - 5,
                    {Use(i % 3 ? "R" : "X", amountDist(random))});
        }
        std::array<float, 1000> daily{};
        float peak = 0.0f;
        for (const CGongZuo &work : works) {
            const ResourceUse &use = work.m_resources.front();
            if (use.m_strCode != "R" || work.m_nEarlyStart > work.m_nLateFinish)
                continue;
            const std::int32_t days = work.m_nLateFinish - work.m_nEarlyStart;
            const float rate = days == 0 ? use.m_fAmount : use.m_fAmount / static_cast<float>(days);
            for (std::int32_t d = work.m_nEarlyStart; d <= work.m_nLateFinish; ++d) {
                float &value = daily[static_cast<std::size_t>(d)];
                value = value + rate;
                if (value > peak)
                    peak = value;
            }
        }
        const CResourceUsage usage(works, "R");
        for (std::size_t d = 0; d < daily.size(); ++d)
            ASSERT_EQ(usage.Daily(static_cast<std::int64_t>(d)), daily[d]) << round << " day " << d;
        ASSERT_EQ(usage.Peak(), peak) << round;
    }
}

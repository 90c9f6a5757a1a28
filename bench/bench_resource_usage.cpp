// The resource curve's daily table for many overlapping works, spread from earliest
// start to latest finish and over the working days of the bars.
#include "core/drawing/resource_usage.h"
#include "core/model/ole_date.h"
#include "core/model/working_calendar.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace korimo;

namespace {

// Work i starts on day i and runs to day count + i / 2: every work overlaps every
// other, and no two start or end on the same day, so the days the table must tell
// apart grow with the works (a per-run update of every covered run took the square of
// the works: 0.38 s for 30,000 of them).
const WorkList &overlappingWorks(std::size_t count)
{
    static std::map<std::size_t, std::unique_ptr<WorkList>> cache;
    auto &works = cache[count];
    if (!works) {
        works = std::make_unique<WorkList>();
        for (std::size_t i = 0; i < count; ++i) {
            CGongZuo &work = works->append();
            work.m_nEarlyStart = static_cast<std::int32_t>(i);
            work.m_nEarlyFinish = static_cast<std::int32_t>(count / 2 + i);
            work.m_nLateFinish = static_cast<std::int32_t>(count + i / 2);
            work.m_resources.push_back(
                {"R01", "普工", "工日", 150.0f, "人工", 10.0f + static_cast<float>(i % 13)});
        }
    }
    return *works;
}

void BM_LatestFinishSpread(benchmark::State &state)
{
    const WorkList &works = overlappingWorks(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const CResourceUsage usage(works, "R01");
        benchmark::DoNotOptimize(usage.Peak());
    }
}

void BM_BarSpread(benchmark::State &state)
{
    const WorkList &works = overlappingWorks(static_cast<std::size_t>(state.range(0)));
    const CWorkingCalendar calendar(OleDate::fromYmd({2025, 3, 3}), {0, 0, 0, 0, 0, 0, 1}, {});
    for (auto _ : state) {
        const CResourceUsage usage(works, "R01", calendar);
        benchmark::DoNotOptimize(usage.Peak());
    }
}

} // namespace

BENCHMARK(BM_LatestFinishSpread)->Arg(10'000)->Arg(300'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarSpread)->Arg(10'000)->Arg(300'000)->Unit(benchmark::kMillisecond);

// The whole analysis on generated projects held in memory, with the peak of memory it
// allocates on top of the project, and the reference implementation for comparison.
#include "core/analysis/network_analysis.h"
#include "core/analysis/predecessor_text.h"
#include "core/analysis/span_table.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "core/model/working_calendar.h"

#include "core/analysis/reference_analysis.h" // from tests/

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace korimo;

namespace {

std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_peakBytes{0};

void noteAllocated(void *p)
{
    const std::size_t live = g_liveBytes += malloc_usable_size(p);
    std::size_t peak = g_peakBytes.load();
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
}

} // namespace

void *operator new(std::size_t size)
{
    void *p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    noteAllocated(p);
    return p;
}

// The replaced new takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void *p) noexcept
{
    if (p) {
        g_liveBytes -= malloc_usable_size(p);
        std::free(p);
    }
}
#pragma GCC diagnostic pop

void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

enum class Shape { Generated, Shuffled, Tree, LongHorizon };

// The works of doc in a random order (the same on every run), each copied into a record
// of its own in the new order, as reading the reordered file would lay them out.
void shuffleRows(CKorimoDoc &doc)
{
    std::vector<std::unique_ptr<CGongZuo>> works;
    works.reserve(doc.m_works.size());
    for (const CGongZuo &work : doc.m_works)
        works.push_back(std::make_unique<CGongZuo>(work));
    std::mt19937_64 random(7);
    std::shuffle(works.begin(), works.end(), random);
    doc.m_works.clear();
    for (auto &work : works) {
        doc.m_works.append(std::make_unique<CGongZuo>(*work));
        work.reset();
    }
}

// Generated: the realistic projects of the generator. Shuffled: the same with the rows
// in random order, as imported or long-edited projects list them. Tree: the generated
// ones with only the first predecessor of every work kept, so that the number of
// predecessor paths stays small enough for the reference's literal loop check, which
// follows every path (on the generated shape their number grows exponentially with the
// size). LongHorizon: the generated ones with every duration 150 times as long, a
// horizon of thousands of years that the calendar table must cover as well.
CKorimoDoc &project(std::size_t works, Shape shape)
{
    static std::map<std::pair<std::size_t, Shape>, std::unique_ptr<CKorimoDoc>> cache;
    auto &doc = cache[{works, shape}];
    if (!doc) {
        doc = std::make_unique<CKorimoDoc>();
        GenerateProject(*doc, works, 2025);
        if (shape == Shape::Shuffled)
            shuffleRows(*doc);
        if (shape == Shape::LongHorizon) {
            for (CGongZuo &work : doc->m_works)
                work.m_nDuration *= 150;
        }
        if (shape == Shape::Tree) {
            for (CGongZuo &work : doc->m_works) {
                const std::size_t cut = work.m_strPredecessors.find(',');
                if (cut != std::string::npos)
                    work.m_strPredecessors.resize(cut);
            }
        }
    }
    return *doc;
}

template <AnalysisOutcome (*Analyse)(CKorimoDoc &), Shape kShape>
void analyse(benchmark::State &state)
{
    const auto works = static_cast<std::size_t>(state.range(0));
    CKorimoDoc &doc = project(works, kShape);
    Analyse(doc); // the first run gives every work its final-predecessor text
    std::size_t peakExtra = 0;
    for (auto _ : state) {
        const std::size_t before = g_liveBytes.load();
        g_peakBytes = before;
        const AnalysisOutcome outcome = Analyse(doc);
        peakExtra = std::max(peakExtra, g_peakBytes.load() - before);
        if (outcome.m_status != AnalysisOutcome::Status::Analysed)
            state.SkipWithError("the generated project did not analyse");
        benchmark::DoNotOptimize(doc.m_nTotalDuration);
    }
    state.counters["works"] = static_cast<double>(works);
    state.counters["total_days"] = doc.m_nTotalDuration;
    state.counters["peak_extra_MB"] = static_cast<double>(peakExtra) / 1e6;
    state.counters["extra_bytes_per_work"] =
        static_cast<double>(peakExtra) / static_cast<double>(works);
    state.counters["ns_per_work"] = benchmark::Counter(
        static_cast<double>(works),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor: a forward and a backward pass over the generated network already held in
// arrays in dependency order (the generator lists every work after its predecessors),
// predecessors resolved to positions, spans from the same calendar table.
void passesOverArrays(benchmark::State &state)
{
    const auto works = static_cast<std::size_t>(state.range(0));
    const CKorimoDoc &doc = project(works, Shape::Generated);
    std::unordered_map<std::string_view, std::uint32_t> positions;
    for (std::uint32_t pos = 0; pos < works; ++pos)
        positions.emplace(doc.m_works[pos].m_strName, pos);
    std::vector<std::uint32_t> predBegin{0};
    std::vector<std::uint32_t> preds;
    std::vector<std::int32_t> duration;
    std::vector<std::int32_t> delay;
    for (const CGongZuo &work : doc.m_works) {
        PredecessorText::forEachName(work.m_strPredecessors, [&](std::string_view name) {
            if (const auto it = positions.find(name); it != positions.end())
                preds.push_back(it->second);
        });
        predBegin.push_back(static_cast<std::uint32_t>(preds.size()));
        duration.push_back(work.m_nDuration);
        delay.push_back(work.m_nDelay);
    }
    const CWorkingCalendar calendar(doc);
    std::vector<std::int32_t> earlyFinish(works);
    std::vector<std::int32_t> earlyStart(works);
    std::vector<std::int32_t> lateFinish(works);
    std::vector<std::int32_t> lateStart(works);
    for (auto _ : state) {
        CSpanTable spans(calendar);
        std::int32_t total = 0;
        for (std::size_t pos = 0; pos < works; ++pos) {
            std::int32_t start = 0;
            for (std::uint32_t k = predBegin[pos]; k < predBegin[pos + 1]; ++k)
                start = std::max(start, earlyFinish[preds[k]]);
            earlyStart[pos] = start;
            earlyFinish[pos] = static_cast<std::int32_t>(
                start + delay[pos] +
                spans.span(start, duration[pos], CWorkingCalendar::Direction::Forward));
            total = std::max(total, earlyFinish[pos]);
        }
        std::fill(lateFinish.begin(), lateFinish.end(), total);
        for (std::size_t pos = works; pos-- > 0;) {
            const auto late =
                spans.latestStart(lateFinish[pos] - delay[pos], duration[pos], earlyStart[pos]);
            lateStart[pos] = static_cast<std::int32_t>(late.m_nDay);
            for (std::uint32_t k = predBegin[pos]; k < predBegin[pos + 1]; ++k)
                lateFinish[preds[k]] = std::min(lateFinish[preds[k]], lateStart[pos]);
        }
        benchmark::DoNotOptimize(lateStart.data());
    }
    state.counters["works"] = static_cast<double>(works);
}

} // namespace

BENCHMARK(passesOverArrays)
    ->Name("floor_passes_over_arrays")
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(analyse<AnalyseNetwork, Shape::Generated>)
    ->Name("analysis")
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(analyse<AnalyseNetwork, Shape::Shuffled>)
    ->Name("analysis_random_rows")
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(analyse<AnalyseNetwork, Shape::LongHorizon>)
    ->Name("analysis_long_horizon")
    ->RangeMultiplier(10)
    ->Range(10'000, 100'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(analyse<AnalyseNetwork, Shape::Tree>)
    ->Name("analysis_tree")
    ->RangeMultiplier(10)
    ->Range(1'000, 10'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(analyse<referenceAnalyse, Shape::Tree>)
    ->Name("reference_analysis_tree")
    ->RangeMultiplier(10)
    ->Range(1'000, 10'000)
    ->Unit(benchmark::kMillisecond);

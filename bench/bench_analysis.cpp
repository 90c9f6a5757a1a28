// The whole analysis on generated projects held in memory, with the peak of memory it
// allocates on top of the project, and the reference implementation for comparison.
#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"
#include "core/generator/project_generator.h"

#include "core/analysis/reference_analysis.h" // from tests/

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>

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

enum class Shape { Generated, Tree };

// Generated: the realistic projects of the generator. Tree: the same with only the
// first predecessor of every work kept, so that the number of predecessor paths stays
// small enough for the reference's literal loop check, which follows every path (on
// the generated shape their number grows exponentially with the size).
CKorimoDoc &project(std::size_t works, Shape shape)
{
    static std::map<std::pair<std::size_t, Shape>, std::unique_ptr<CKorimoDoc>> cache;
    auto &doc = cache[{works, shape}];
    if (!doc) {
        doc = std::make_unique<CKorimoDoc>();
        GenerateProject(*doc, works, 2025);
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

} // namespace

BENCHMARK(analyse<AnalyseNetwork, Shape::Generated>)
    ->Name("analysis")
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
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

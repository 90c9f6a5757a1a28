// Making the index the network drawing finds its works by, as the first paint of a
// large project does: the predecessor names resolved, each work's reach, the tree.
#include "core/analysis/network_analysis.h"
#include "core/analysis/predecessor_graph.h"
#include "core/analysis/work_name_index.h"
#include "core/drawing/double_code_network.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

using namespace korimo;

namespace {

// The generated project of that size, analysed as a saved project is.
const CKorimoDoc &analysedProject(std::size_t works)
{
    static std::map<std::size_t, std::unique_ptr<CKorimoDoc>> made;
    std::unique_ptr<CKorimoDoc> &doc = made[works];
    if (!doc) {
        doc = std::make_unique<CKorimoDoc>();
        GenerateProject(*doc, works, 2025);
        AnalyseNetwork(*doc);
    }
    return *doc;
}

void BM_NetworkIndex(benchmark::State &state)
{
    const CKorimoDoc &doc = analysedProject(static_cast<std::size_t>(state.range(0)));
    const auto search = state.range(1) != 0 ? BoxSearch::Tree : BoxSearch::Scan;
    for (auto _ : state) {
        const CNetworkIndex index(doc.m_works, search);
        benchmark::DoNotOptimize(index.WorkCount());
    }
}

// Of which the names resolved.
void BM_PredecessorNames(benchmark::State &state)
{
    const CKorimoDoc &doc = analysedProject(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const CWorkNameIndex names(doc.m_works);
        const CPredecessorGraph graph(doc.m_works, names);
        benchmark::DoNotOptimize(graph.predecessorCount());
    }
}

// Of which the tree packed, over each work's own extent.
void BM_PackBoxes(benchmark::State &state)
{
    const CKorimoDoc &doc = analysedProject(static_cast<std::size_t>(state.range(0)));
    std::vector<CIndexBox> boxes;
    for (const CGongZuo &work : doc.m_works)
        boxes.push_back({work.m_nEarlyStart, work.m_nStartRow, work.m_nEarlyFinish, work.m_nRow});
    for (auto _ : state) {
        const CBoxTree tree(boxes, BoxSearch::Tree);
        benchmark::DoNotOptimize(tree.Size());
    }
}

BENCHMARK(BM_PackBoxes)->Arg(100000)->Arg(1000000)->ArgName("works")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetworkIndex)
    ->ArgsProduct({{100000, 1000000}, {1, 0}})
    ->ArgNames({"works", "tree"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PredecessorNames)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMillisecond);

} // namespace

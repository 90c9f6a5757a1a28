// One edit through the edit path and its undo, on generated projects: what a keystroke
// in the work table costs (a duration changed; a rename carried into every predecessor
// text), a node drag, and a paste of a hundred works.
#include "core/editing/work_edit.h"
#include "core/editor/document_editor.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace korimo;

namespace {

// Each iteration applies one edit and undoes it, so both are in the measured time and the next
// iteration meets the project as it was before. Without the undo the duration would grow by one
// day per iteration.
void BM_ChangeDurationAndUndo(benchmark::State &state)
{
    CKorimoDoc doc;
    GenerateProject(doc, static_cast<std::size_t>(state.range(0)), 3);
    CDocumentEditor editor(doc);
    // The middle row, for example row 5000 of 10000 works.
    const std::size_t row = doc.m_works.size() / 2;
    for (auto _ : state) {
        WorkEdit edit = WorkEditOf(doc.m_works[row]);
        edit.m_nDuration += 1;
        CEditResult result = editor.modifyWork(row, edit);
        editor.undo(*result.m_record);
        benchmark::DoNotOptimize(doc.m_works[row].m_nDuration);
    }
}

void BM_RenameCarriedAndUndo(benchmark::State &state)
{
    CKorimoDoc doc;
    GenerateProject(doc, static_cast<std::size_t>(state.range(0)), 3);
    CDocumentEditor editor(doc);
    const std::size_t row = doc.m_works.size() / 2;
    for (auto _ : state) {
        WorkEdit edit = WorkEditOf(doc.m_works[row]);
        // The edit is built afresh from the work, and the undo restores the name, so the suffix is
        // added once and does not pile up.
        edit.m_strName += "-x";
        CEditResult result = editor.modifyWork(row, edit);
        // Read from the record before it goes to undo; each iteration overwrites the counter, so
        // the last one is reported.
        state.counters["carried"] = static_cast<double>(result.m_record->m_revised.size());
        editor.undo(*result.m_record);
    }
}

void BM_NodeDragStepAndUndo(benchmark::State &state)
{
    CKorimoDoc doc;
    GenerateProject(doc, static_cast<std::size_t>(state.range(0)), 3);
    // Set before the editor is made, and the same number is what moveNode is given below.
    doc.m_works[doc.m_works.size() / 2].m_nEndNode = -7; // a node of its own
    CDocumentEditor editor(doc);
    std::int32_t row = 0;
    for (auto _ : state) {
        // The target row rises by one per iteration (1, 2, 3 and so on), so no step repeats the
        // previous target.
        CEditResult result = editor.moveNode(-7, ++row);
        editor.undo(*result.m_record);
    }
}

void BM_PasteHundredAndUndo(benchmark::State &state)
{
    CKorimoDoc doc;
    GenerateProject(doc, static_cast<std::size_t>(state.range(0)), 3);
    // Copied by value, so the pasted works do not point into the list being changed. This needs at
    // least a hundred works in the project.
    std::vector<CGongZuo> copied(doc.m_works.begin(), doc.m_works.begin() + 100);
    CDocumentEditor editor(doc);
    for (auto _ : state) {
        CEditResult result = editor.pasteWorks(doc.m_works.size() / 2, copied, "粘贴");
        editor.undo(*result.m_record);
    }
}

} // namespace

BENCHMARK(BM_ChangeDurationAndUndo)
    ->Arg(10000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenameCarriedAndUndo)
    ->Arg(10000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeDragStepAndUndo)
    ->Arg(10000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteHundredAndUndo)
    ->Arg(10000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMillisecond);

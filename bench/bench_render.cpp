// Drawing whole pages of generated projects onto the recording canvas and onto a
// full-page image at zoom 1, for each of the three charts.
#include "core/drawing/drawing_index.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/page_geometry.h"
#include "core/drawing/recording_canvas.h"
#include "core/drawing/sheet_layout.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "generated_projects.h"
#include "gui/canvas/page_renderer.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace korimo;

namespace {

constexpr int kRows = 200;
constexpr int kDuration = 5;

// An analysed-looking network: kRows parallel chains of five-day works, each work
// also waiting for the next chain's previous work through a dummy arrow; chain 0 is
// critical, every seventh work has a one-day delay, all use the shown resource.
std::unique_ptr<CKorimoDoc> GenerateProject(int works)
{
    auto doc = std::make_unique<CKorimoDoc>();
    doc->m_strProject = "生成的工程";
    doc->m_dtStart = OleDate::fromYmd({2025, 3, 3});
    doc->m_nDateInterval = 1;
    doc->m_resourceLib.push_back({"R01", "混凝土工", "人", 120.0f, "人工", 1.0f});
    const auto nameOf = [](int i) { return "工作" + std::to_string(i); };
    for (int i = 0; i < works; ++i) {
        const int row = i % kRows;
        const int column = i / kRows;
        CGongZuo &work = doc->m_works.append();
        work.m_strName = nameOf(i);
        work.m_nDuration = kDuration;
        work.m_nDelay = i % 7 == 0 ? 1 : 0;
        work.m_nEarlyStart = column * (kDuration + 1);
        work.m_nEarlyFinish = work.m_nEarlyStart + work.m_nDelay + kDuration;
        work.m_nLateStart = work.m_nEarlyStart + 1;
        work.m_nLateFinish = work.m_nEarlyFinish + 1;
        work.m_nEndNode = i + 2;
        work.m_nRow = row;
        work.m_nStartRow = row;
        work.m_bCritical = row == 0 ? 1 : 0;
        if (column > 0) {
            work.m_strFinalPred = nameOf(i - kRows);
            work.m_strPredecessors = work.m_strFinalPred;
            if (row + 1 < kRows && i - kRows + 1 < works)
                work.m_strPredecessors += "," + nameOf(i - kRows + 1);
            work.m_nStartNode = i - kRows + 2;
        } else {
            work.m_nStartNode = 1;
        }
        work.m_resources.push_back(
            {"R01", "混凝土工", "人", 120.0f, "人工", 3.0f + static_cast<float>(row % 5)});
    }
    return doc;
}

const CKorimoDoc &project(int works)
{
    static std::unique_ptr<CKorimoDoc> small = GenerateProject(1000);
    static std::unique_ptr<CKorimoDoc> large = GenerateProject(10000);
    return works <= 1000 ? *small : *large;
}

void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "bench_render";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

ViewSettings settingsFor(std::int64_t mode)
{
    ViewSettings settings;
    settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
    return settings;
}

void BM_RecordingCanvas(benchmark::State &state)
{
    const CKorimoDoc &doc = project(static_cast<int>(state.range(1)));
    const ViewSettings settings = settingsFor(state.range(0));
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, settings);
    for (auto _ : state) {
        CRecordingCanvas canvas;
        DrawPage(canvas, doc, settings, page, PageOutput::Screen);
        benchmark::DoNotOptimize(canvas.Order().size());
    }
}

void BM_FullPageImage(benchmark::State &state)
{
    ensureGuiApplication();
    const CKorimoDoc &doc = project(static_cast<int>(state.range(1)));
    const ViewSettings settings = settingsFor(state.range(0));
    for (auto _ : state) {
        const QImage image = RenderPageImage({doc, settings, kDefaultPaper}, 96, 96);
        benchmark::DoNotOptimize(image.constBits());
    }
}

ViewSettings sheetSettingsFor(std::int64_t mode, std::int64_t wide)
{
    ViewSettings settings = settingsFor(mode);
    settings.m_nPageMode = static_cast<std::int32_t>(PageMode::Multi);
    settings.m_nSheetsWide = static_cast<std::int16_t>(wide);
    return settings;
}

// Every sheet of the multi-sheet layout, planned and drawn onto the recording canvas.
void BM_AllSheetsRecording(benchmark::State &state)
{
    const CKorimoDoc &doc = project(10000);
    const ViewSettings settings = sheetSettingsFor(state.range(0), state.range(1));
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, settings);
    for (auto _ : state) {
        const SheetPlan plan = PlanSheets(doc, settings, page, PageOutput::Print);
        std::size_t calls = 0;
        for (int i = 0; i < plan.Count(); ++i) {
            CRecordingCanvas canvas;
            DrawSheet(canvas, doc, settings, page, plan, i);
            calls += canvas.Order().size();
        }
        benchmark::DoNotOptimize(calls);
        state.counters["sheets"] = plan.Count();
    }
}

// Every sheet painted onto a page-sized image at 96 dpi, as the view and the
// picture export draw them.
void BM_AllSheetsImage(benchmark::State &state)
{
    ensureGuiApplication();
    const CKorimoDoc &doc = project(10000);
    const ViewSettings settings = sheetSettingsFor(state.range(0), state.range(1));
    const PageSource source{doc, settings, kDefaultPaper};
    for (auto _ : state) {
        const SheetPlan plan = PlanFor(source, PageOutput::Screen);
        for (int i = 0; i < plan.Count(); ++i) {
            const QImage image = RenderSheetImage(source, plan, i, 96, 96);
            benchmark::DoNotOptimize(image.constBits());
        }
        state.counters["sheets"] = plan.Count();
    }
}

// One page of a large generated project (analysed, seed 7) as render draws it: the
// page is the visible area, and the drawing makes its index of the works itself.
void BM_OnePageRecording(benchmark::State &state)
{
    const CKorimoDoc &doc =
        generatedProject(static_cast<std::size_t>(state.range(1)), 7, Analysed::Yes);
    const ViewSettings settings = settingsFor(state.range(0));
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, settings);
    for (auto _ : state) {
        CRecordingCanvas canvas;
        canvas.SetVisibleArea(CRect{0, 0, page.m_nPageWidth, page.m_nPageHeight});
        DrawPage(canvas, doc, settings, page, PageOutput::Screen);
        benchmark::DoNotOptimize(canvas.Order().size());
        state.counters["calls"] = static_cast<double>(canvas.Order().size());
    }
}

// The same page with the index kept from an earlier paint, as the view draws it.
void BM_OnePageRecordingIndexed(benchmark::State &state)
{
    const CKorimoDoc &doc =
        generatedProject(static_cast<std::size_t>(state.range(1)), 7, Analysed::Yes);
    const ViewSettings settings = settingsFor(state.range(0));
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, settings);
    CDrawingIndex index(BoxSearch::Tree);
    CRecordingCanvas warmUp;
    DrawPage(warmUp, doc, settings, page, PageOutput::Screen, &index);
    for (auto _ : state) {
        CRecordingCanvas canvas;
        canvas.SetVisibleArea(CRect{0, 0, page.m_nPageWidth, page.m_nPageHeight});
        DrawPage(canvas, doc, settings, page, PageOutput::Screen, &index);
        benchmark::DoNotOptimize(canvas.Order().size());
    }
}

// Making the index of the works that a chart keeps across paints.
void BM_DrawingIndex(benchmark::State &state)
{
    const CKorimoDoc &doc =
        generatedProject(static_cast<std::size_t>(state.range(1)), 7, Analysed::Yes);
    for (auto _ : state) {
        CDrawingIndex index(BoxSearch::Tree);
        if (state.range(0) == 1)
            benchmark::DoNotOptimize(index.Network(doc).WorkCount());
        else
            benchmark::DoNotOptimize(index.SingleCode(doc, false).WorkCount());
    }
}

// The page image `render` writes (zoom 1, 96 dpi), index made per call.
void BM_OnePageImage(benchmark::State &state)
{
    ensureGuiApplication();
    const CKorimoDoc &doc =
        generatedProject(static_cast<std::size_t>(state.range(1)), 7, Analysed::Yes);
    const ViewSettings settings = settingsFor(state.range(0));
    for (auto _ : state) {
        const QImage image = RenderPageImage({doc, settings, kDefaultPaper}, 96, 96);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Arguments: display mode (1 double-code, 2 single-code, 3 Gantt), number of works.
BENCHMARK(BM_OnePageRecording)
    ->ArgsProduct({{1, 2, 3}, {100000, 1000000}})
    ->ArgNames({"mode", "works"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePageRecordingIndexed)
    ->ArgsProduct({{1, 2, 3}, {100000, 1000000}})
    ->ArgNames({"mode", "works"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingIndex)
    ->ArgsProduct({{1, 2}, {100000, 1000000}})
    ->ArgNames({"mode", "works"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePageImage)
    ->ArgsProduct({{1, 2, 3}, {100000, 1000000}})
    ->ArgNames({"mode", "works"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordingCanvas)
    ->ArgsProduct({{1, 2, 3}, {1000, 10000}})
    ->ArgNames({"mode", "works"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPageImage)
    ->ArgsProduct({{1, 2, 3}, {1000, 10000}})
    ->ArgNames({"mode", "works"})
    ->Unit(benchmark::kMillisecond);
// Arguments: display mode, sheets wide; the 10,000-work project.
BENCHMARK(BM_AllSheetsRecording)
    ->ArgsProduct({{1, 2, 3}, {1, 3}})
    ->ArgNames({"mode", "wide"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSheetsImage)
    ->ArgsProduct({{1, 2, 3}, {1, 3}})
    ->ArgNames({"mode", "wide"})
    ->Unit(benchmark::kMillisecond);

} // namespace

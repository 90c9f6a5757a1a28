// Painting cost of the scrolling view: one 16-pixel scroll step (the window moves its
// picture and paints the uncovered strip) and a whole-window repaint, on analysed
// random projects.
#include "core/analysis/network_analysis.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "generated_projects.h"
#include "gui/view/korimo_view.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace korimo;

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_view";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

const CKorimoDoc &project(std::size_t works)
{
    return generatedProject(works, 7, Analysed::Yes);
}

// A shown 1200 x 900 view of the project at a zoom, scrolled into the page's middle.
std::unique_ptr<CKorimoView> shownView(CKorimoDoc &doc, int zoom,
                                       DisplayMode mode = DisplayMode::DoubleCode)
{
    auto view = std::make_unique<CKorimoView>(doc);
    view->SetDisplayMode(mode);
    for (int i = 1; i < zoom; ++i)
        view->OnZoomIn();
    view->resize(1200, 900);
    view->show();
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    return view;
}

void BM_ScrollStep(benchmark::State &state)
{
    ensureApplication();
    auto &doc = const_cast<CKorimoDoc &>(project(static_cast<std::size_t>(state.range(0))));
    auto view = shownView(doc, static_cast<int>(state.range(1)));
    QScrollBar *bar = view->verticalScrollBar();
    int step = 16;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        QCoreApplication::processEvents(); // paints what the scroll uncovered
    }
}

void BM_FullRepaint(benchmark::State &state)
{
    ensureApplication();
    auto &doc = const_cast<CKorimoDoc &>(project(static_cast<std::size_t>(state.range(0))));
    auto view = shownView(doc, static_cast<int>(state.range(1)));
    for (auto _ : state)
        view->viewport()->repaint(view->viewport()->rect());
}

// The single-code and Gantt charts in the same window.
void BM_ChartScrollStep(benchmark::State &state)
{
    ensureApplication();
    auto &doc = const_cast<CKorimoDoc &>(project(static_cast<std::size_t>(state.range(0))));
    auto view =
        shownView(doc, static_cast<int>(state.range(1)), static_cast<DisplayMode>(state.range(2)));
    QScrollBar *bar = view->verticalScrollBar();
    int step = 16;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        QCoreApplication::processEvents();
    }
}

void BM_ChartFullRepaint(benchmark::State &state)
{
    ensureApplication();
    auto &doc = const_cast<CKorimoDoc &>(project(static_cast<std::size_t>(state.range(0))));
    auto view =
        shownView(doc, static_cast<int>(state.range(1)), static_cast<DisplayMode>(state.range(2)));
    for (auto _ : state)
        view->viewport()->repaint(view->viewport()->rect());
}

// Arguments: number of works, zoom.
// At zoom 1 the default page fits the window and does not scroll.
BENCHMARK(BM_ScrollStep)
    ->ArgsProduct({{1000, 10000}, {2, 4}})
    ->ArgNames({"works", "zoom"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{1000, 10000}, {1, 2, 4}})
    ->ArgNames({"works", "zoom"})
    ->Unit(benchmark::kMillisecond);
// The large projects at every zoom step.
BENCHMARK(BM_ScrollStep)
    ->ArgsProduct({{100000, 1000000}, benchmark::CreateDenseRange(2, 16, 1)})
    ->ArgNames({"works", "zoom"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{100000, 1000000}, benchmark::CreateDenseRange(1, 16, 1)})
    ->ArgNames({"works", "zoom"})
    ->Unit(benchmark::kMillisecond);
// Arguments: number of works, zoom, display mode (2 single-code, 3 Gantt).
BENCHMARK(BM_ChartScrollStep)
    ->ArgsProduct({{100000, 1000000}, {2, 4, 16}, {2, 3}})
    ->ArgNames({"works", "zoom", "mode"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFullRepaint)
    ->ArgsProduct({{100000, 1000000}, {1, 4, 16}, {2, 3}})
    ->ArgNames({"works", "zoom", "mode"})
    ->Unit(benchmark::kMillisecond);

} // namespace

// Cost of single drawing calls of the QPainter canvas at the view's scales: the node
// of a work (circle and number), drawn again and again at one place as the start
// nodes of generated projects are, or each time at another place with another
// number, and a work's name label (measured, then drawn). One iteration is one
// paint: a fresh canvas on a window-sized image and kCalls calls.
#include "core/drawing/network_metrics.h"
#include "core/drawing/page_drawing.h"
#include "gui/canvas/qt_canvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace korimo;

namespace {

constexpr int kCalls = 1000;
constexpr int kScreenResolution = 96;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_canvas_calls";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

QImage whiteWindow()
{
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A window-sized picture as the view draws into, and the canvas of a paint at zoom,
// with its origin where a node at (0, 0) falls well inside the window.
struct Paint
{
    QImage image = whiteWindow();
    QPainter painter{&image};
    CQtCanvas canvas;

    explicit Paint(int zoom)
        : canvas(painter, zoom * kScreenResolution, zoom * kScreenResolution, QPoint(300, 300))
    {
        canvas.SelectFont(DrawingFont());
    }
};

void drawNode(CCanvas &dc, int x, int y, const std::string &number)
{
    const CRect box{x - kNodeRadius, y - kNodeRadius, x + kNodeRadius, y + kNodeRadius};
    dc.Ellipse(box);
    dc.DrawText(number, box, kTextCell);
}

// Positions inside the window at every zoom, a node's width apart.
int spreadX(int i)
{
    return (i % 20) * 2 * kNodeRadius;
}

int spreadY(int i)
{
    return (i / 20 % 10) * 2 * kNodeRadius;
}

void BM_RepeatedNode(benchmark::State &state)
{
    ensureApplication();
    const int zoom = static_cast<int>(state.range(0));
    const std::string number = "1";
    for (auto _ : state) {
        Paint paint(zoom);
        for (int i = 0; i < kCalls; ++i)
            drawNode(paint.canvas, 0, 0, number);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_SpreadNodes(benchmark::State &state)
{
    ensureApplication();
    const int zoom = static_cast<int>(state.range(0));
    std::vector<std::string> numbers;
    for (int i = 0; i < kCalls; ++i)
        numbers.push_back(std::to_string(1 + i));
    for (auto _ : state) {
        Paint paint(zoom);
        for (int i = 0; i < kCalls; ++i)
            drawNode(paint.canvas, spreadX(i), spreadY(i), numbers[static_cast<std::size_t>(i)]);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

// Works that all start and end at one place, as in a project not yet analysed: each
// draws its arrow (every fourth critical, in red), its dummy arrows' pen scope with
// no dummy in it, and the node with the number of one end and then of the other.
void BM_StackedNodes(benchmark::State &state)
{
    ensureApplication();
    const int zoom = static_cast<int>(state.range(0));
    std::vector<std::string> numbers;
    for (int i = 0; i < kCalls; ++i)
        numbers.push_back(std::to_string(2 + i));
    const CPen critical{PenStyle::Solid, 20, {255, 0, 0}};
    const CPen dotted{PenStyle::Dot, 0, kBlack};
    for (auto _ : state) {
        Paint paint(zoom);
        CCanvas &dc = paint.canvas;
        for (int i = 0; i < kCalls; ++i) {
            const CPen previous = dc.SelectPen(dotted);
            dc.SelectPen(previous);
            if (i % 4 == 0)
                dc.SelectPen(critical);
            dc.MoveTo(0, 0);
            dc.LineTo(0, i % 2 == 0 ? 2000 : -2000);
            if (i % 4 == 0)
                dc.SelectPen(previous);
            drawNode(dc, 0, 0, "1");
            drawNode(dc, 0, 0, numbers[static_cast<std::size_t>(i)]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

// A name over a 5-day shaft, as a work's label is laid out: measured to choose
// between one line and wrapping, then drawn on one line.
void drawName(CCanvas &dc, int x, int y, const std::string &name)
{
    const int shaft = 5 * 400;
    const bool wraps = dc.TextWidth(name) > shaft - 2 * kNodeRadius;
    dc.DrawText(name, {x + kNodeRadius, y - 500, x + shaft - kNodeRadius, y - 100},
                wraps ? kTextCenter | kTextWordBreak : kTextCenter | kTextBottom | kTextSingleLine);
}

void BM_RepeatedName(benchmark::State &state)
{
    ensureApplication();
    const int zoom = static_cast<int>(state.range(0));
    const std::string name = "工作1";
    for (auto _ : state) {
        Paint paint(zoom);
        for (int i = 0; i < kCalls; ++i)
            drawName(paint.canvas, 0, 0, name);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_SpreadNames(benchmark::State &state)
{
    ensureApplication();
    const int zoom = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < kCalls; ++i)
        names.push_back("工作" + std::to_string(1 + i));
    for (auto _ : state) {
        Paint paint(zoom);
        for (int i = 0; i < kCalls; ++i)
            drawName(paint.canvas, spreadX(i), spreadY(i), names[static_cast<std::size_t>(i)]);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

// Argument: zoom.
BENCHMARK(BM_RepeatedNode)->Arg(1)->Arg(2)->Arg(4)->ArgName("zoom")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadNodes)->Arg(1)->Arg(2)->Arg(4)->ArgName("zoom")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StackedNodes)->Arg(1)->Arg(2)->Arg(4)->ArgName("zoom")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedName)->Arg(1)->Arg(2)->Arg(4)->ArgName("zoom")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadNames)->Arg(1)->Arg(2)->Arg(4)->ArgName("zoom")->Unit(benchmark::kMillisecond);

} // namespace

// The single-code chart's walk on the node numbers that used to make it quadratic:
// every work stored with start and end node 1, so every box leads into the whole
// list. Drawn onto a canvas that only counts, so the walk is what is timed.
#include "core/drawing/canvas.h"
#include "core/drawing/page_geometry.h"
#include "core/drawing/single_code_chart.h"
#include "core/model/korimo_doc.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

using namespace korimo;

namespace {

class CCountingCanvas final : public CCanvas
{
public:
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++m_nCalls; }
    void RectangleOutline(const CRect &) override { ++m_nCalls; }
    void Ellipse(const CRect &) override { ++m_nCalls; }
    void DrawText(std::string_view, const CRect &, unsigned) override { ++m_nCalls; }
    int TextWidth(std::string_view text) const override
    {
        return static_cast<int>(text.size()) * 100;
    }
    void FillSolidRect(const CRect &, CColor) override { ++m_nCalls; }
    void SetPixel(int, int, CColor) override { ++m_nCalls; }
    CPen SelectPen(const CPen &pen) override { return std::exchange(m_pen, pen); }
    CFont SelectFont(const CFont &font) override { return std::exchange(m_font, font); }
    CColor SetTextColor(CColor color) override { return std::exchange(m_color, color); }
    CPoint GetWindowOrg() const override { return m_origin; }
    void SetWindowOrg(CPoint origin) override { m_origin = origin; }
    void IntersectClipRect(const CRect &) override {}
    void Save() override {}
    void Restore() override {}

    long m_nCalls = 0;

private:
    CPen m_pen;
    CFont m_font;
    CColor m_color;
    CPoint m_origin;
};

void BM_SingleCodeEveryNodeOne(benchmark::State &state)
{
    CKorimoDoc doc;
    doc.DeleteContents();
    for (long i = 0; i < state.range(0); ++i) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = "W" + std::to_string(i);
        work.m_nStartNode = 1;
        work.m_nEndNode = 1;
        work.m_nRow = static_cast<std::int32_t>(i % 100);
    }
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, ViewSettings{});
    for (auto _ : state) {
        CCountingCanvas canvas;
        DrawSingleCodeChart(canvas, doc, page);
        benchmark::DoNotOptimize(canvas.m_nCalls);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_SingleCodeEveryNodeOne)
    ->RangeMultiplier(4)
    ->Range(12500, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

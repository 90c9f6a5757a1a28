/*
 * Checks the daily resource consumption curve drawn beneath the network. Works spread their
 * resource amounts over days, the daily sums give a peak, and the peak sets the vertical scale of
 * curve, ticks and labels. The tests feed small documents to DrawResourceCurve and pick the curve
 * and the labels out of the recorded strokes and texts by their geometry. Other cases cover input
 * for which nothing may be drawn, and extreme amounts that must not break the scaling.
 */
#include "core/drawing/resource_curve.h"

#include "core/drawing/recording_canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace korimo;

namespace {

constexpr int kHd = 15537;
// The zero line of the curve. y grows downward, so a daily value is drawn at kBaseline minus value
// x sy, where sy is the truncated number of units per unit of resource.
constexpr int kBaseline = kHd - 3000;
constexpr unsigned kRightCell = kTextRight | kTextVCenter | kTextSingleLine;

// Serves both as a library entry and as the use by a work. In the library an amount of 0 hides the
// resource and 1 shows it; in a work it is the quantity consumed.
ResourceUse Resource(const std::string &code, float amount)
{
    ResourceUse use;
    use.m_strCode = code;
    use.m_strName = "水泥";
    use.m_strUnit = "吨";
    use.m_fAmount = amount;
    return use;
}

// The earliest finish is left unset, since by default the amount is spread from earliest start to
// latest finish, both days included.
void AddWork(CKorimoDoc &doc, int es, int lf, const std::string &code, float amount)
{
    CGongZuo &work = doc.m_works.append();
    work.m_nEarlyStart = es;
    work.m_nLateFinish = lf;
    work.m_resources.push_back(Resource(code, amount));
}

using Segment = std::pair<CPoint, CPoint>;

// Recognises curve strokes by their width of one day, 400 units at the scale used here, and the
// default pen. The axes are longer, the arrowheads and ticks shorter, and the grid has its own
// pen.
std::vector<Segment> CurveSegments(const CRecordingCanvas &canvas)
{
    std::vector<Segment> segments;
    for (const auto &line : canvas.Lines())
        if (line.to.x - line.from.x == 400 && line.pen == CPen{})
            segments.emplace_back(line.from, line.to);
    return segments;
}

// The value labels share one column left of the axis, from 2000 to 3950; the unit text begins at
// 50 and the title at 5000, so neither is picked up.
std::vector<std::string> ValueLabels(const CRecordingCanvas &canvas)
{
    std::vector<std::string> labels;
    for (const auto &text : canvas.Texts())
        if (text.rect.left == 2000 && text.rect.right == 3950)
            labels.push_back(text.text);
    return labels;
}

class ResourceCurve : public ::testing::Test
{
protected:
    // R0 comes first but is hidden, so the curve must pass over it and show C1.
    ResourceCurve() { m_doc.m_resourceLib = {Resource("R0", 0.0f), Resource("C1", 1.0f)}; }

    void Draw(std::int64_t daySpan = 10)
    {
        DrawResourceCurve(m_canvas, m_doc, {400, 1, daySpan, 2, kHd});
    }

    CKorimoDoc m_doc;
    CRecordingCanvas m_canvas;
};

} // namespace

TEST_F(ResourceCurve, DailyValuesAxesGridAndTexts)
{
    AddWork(m_doc, 2, 6, "C1", 10.0f); // 2 a day on the five days 2 .. 6
    AddWork(m_doc, 4, 4, "C1", 3.0f);  // a single day takes the whole amount
    // R0 is hidden, so its 50 must not raise the peak of 5.
    AddWork(m_doc, 0, 9, "R0", 50.0f);
    Draw();
    // Peak 5; v = 400 x 3 = 1200; sy = trunc((12537 - 1200) / 5 x 2 / 3) = 1511.
    const int at2 = kBaseline - 2 * 1511;
    const int at5 = kBaseline - 5 * 1511;
    // Day d lies at x = 4000 + 400 x d, and the curve runs from day 1 to day 10 in nine strokes.
    // Day 4 carries 2 + 3 = 5 and peaks at x 5600; day 7 falls back to the baseline.
    EXPECT_EQ(CurveSegments(m_canvas),
              (std::vector<Segment>{{{4400, kBaseline}, {4800, at2}},
                                    {{4800, at2}, {5200, at2}},
                                    {{5200, at2}, {5600, at5}},
                                    {{5600, at5}, {6000, at2}},
                                    {{6000, at2}, {6400, at2}},
                                    {{6400, at2}, {6800, kBaseline}},
                                    {{6800, kBaseline}, {7200, kBaseline}},
                                    {{7200, kBaseline}, {7600, kBaseline}},
                                    {{7600, kBaseline}, {8000, kBaseline}}}));

    // Both axes with their arrowheads, and the tick at the peak. The horizontal axis ends at 4000
    // + 10 x 400 = 8000.
    for (const auto &[from, to] : std::vector<Segment>{{{4000, 1200}, {4000, kBaseline}},
                                                       {{3900, 1300}, {4000, 1200}},
                                                       {{4100, 1300}, {4000, 1200}},
                                                       {{4000, kBaseline}, {8000, kBaseline}},
                                                       {{7900, kBaseline - 100}, {8000, kBaseline}},
                                                       {{7900, kBaseline + 100}, {8000, kBaseline}},
                                                       {{4000, at5}, {4100, at5}}})
        EXPECT_TRUE(m_canvas.HasLine(from, to))
            << from.x << "," << from.y << " " << to.x << "," << to.y;

    std::vector<int> gridX;
    for (const auto &line : m_canvas.LinesWithPen(kCurveGridPen)) {
        EXPECT_EQ(line.from.y, 1200);
        EXPECT_EQ(line.to.y, kBaseline);
        gridX.push_back(line.from.x);
    }
    // Grid lines stand on every second day, 800 units apart, and stop short of the axis end at
    // 8000.
    EXPECT_EQ(gridX, (std::vector<int>{4800, 5600, 6400, 7200}));
    EXPECT_EQ(m_canvas.CurrentPen(), CPen{});

    const auto *title = m_canvas.FindText("水泥消耗曲线");
    const auto *unit = m_canvas.FindText("单位:吨");
    const auto *five = m_canvas.FindText("5.00");
    // FindText gives a null pointer when the text is missing, so the test must stop here before
    // the pointers are used.
    ASSERT_TRUE(title && unit && five);
    EXPECT_EQ(title->rect, (CRect{5000, kBaseline + 100, 8000, kBaseline + 300}));
    EXPECT_EQ(title->flags, kTextCell);
    EXPECT_EQ(unit->rect, (CRect{50, kBaseline - 100, 3400, kBaseline + 100}));
    EXPECT_EQ(unit->flags, kRightCell);
    EXPECT_EQ(five->rect, (CRect{2000, at5 - 100, 3950, at5 + 100}));
    EXPECT_EQ(five->flags, kRightCell);
}

struct LabelCase
{
    const char *name;
    float peak;
    std::size_t count;
    const char *last;
};

class ResourceCurveLabels : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(ResourceCurveLabels, WalkTenthsOfThePeakWhileTheSumStaysWithinOneAndAHalf)
{
    CKorimoDoc doc;
    doc.m_resourceLib = {Resource("C1", 1.0f)};
    // A work lasting one day puts its whole amount on that day, so the parameter is the peak
    // itself.
    AddWork(doc, 1, 1, "C1", GetParam().peak);
    CRecordingCanvas canvas;
    DrawResourceCurve(canvas, doc, {400, 1, 10, 0, kHd});
    const auto labels = ValueLabels(canvas);
    ASSERT_EQ(labels.size(), GetParam().count);
    EXPECT_EQ(labels.front(), "0.00");
    EXPECT_EQ(labels.back(), GetParam().last);
}

// Tenths from 0 to 1.5 times the peak would make 16 labels. For peak 1 the rounding errors of
// repeated addition carry the last sum just past 1.5, so the walk ends at 1.40 with 15 labels.
INSTANTIATE_TEST_SUITE_P(Peaks, ResourceCurveLabels,
                         ::testing::Values(LabelCase{"One", 1.0f, 15, "1.40"},
                                           LabelCase{"Three", 3.0f, 16, "4.50"},
                                           LabelCase{"Five", 5.0f, 16, "7.50"}),
                         [](const auto &param) { return std::string(param.param.name); });

struct NoCurveCase
{
    const char *name;
    ResourceList library;
    int es;
    int lf;
    float amount;
};

class ResourceCurveAbsent : public ::testing::TestWithParam<NoCurveCase>
{
};

TEST_P(ResourceCurveAbsent, DrawsNothing)
{
    CKorimoDoc doc;
    doc.m_resourceLib = GetParam().library;
    AddWork(doc, GetParam().es, GetParam().lf, "C1", GetParam().amount);
    CRecordingCanvas canvas;
    DrawResourceCurve(canvas, doc, {400, 1, 10, 1, kHd});
    // Nothing at all may be recorded: without a curve the axes, grid and texts are left out too.
    EXPECT_TRUE(canvas.Order().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceCurveAbsent,
    ::testing::Values(
        NoCurveCase{"NothingShown", {Resource("C1", 0.0f)}, 1, 3, 6.0f},
        NoCurveCase{"ShownWithoutCode", {Resource("", 1.0f), Resource("C1", 1.0f)}, 1, 3, 6.0f},
        NoCurveCase{"UsedByNoWork", {Resource("C2", 1.0f)}, 1, 3, 6.0f},
        NoCurveCase{"NegativeOnly", {Resource("C1", 1.0f)}, 1, 3, -6.0f},
        NoCurveCase{"ZeroAmount", {Resource("C1", 1.0f)}, 1, 3, 0.0f},
        NoCurveCase{"StartAfterFinish", {Resource("C1", 1.0f)}, 3, 1, 6.0f},
        NoCurveCase{"InfiniteAmount",
                    {Resource("C1", 1.0f)},
                    1,
                    1,
                    std::numeric_limits<float>::infinity()}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(ResourceCurve, SumsOverflowingToInfinityDrawNoCurve)
{
    // Each amount is finite as a float, but the sum of 6e38 exceeds the largest float, about
    // 3.4e38. Checking the single amounts would therefore not be enough.
    AddWork(m_doc, 1, 1, "C1", 3e38f);
    AddWork(m_doc, 1, 1, "C1", 3e38f);
    Draw();
    EXPECT_TRUE(m_canvas.Order().empty());
}

TEST_F(ResourceCurve, TinyPeakEndsTheLabelWalkAndKeepsCoordinatesOnTheCanvasRange)
{
    // A tenth of the smallest float rounds to zero in float arithmetic, so a walk that relied on
    // the growing sum alone would never end. Dividing the height by such a peak gives an enormous
    // scale, hence the limit on the coordinates.
    AddWork(m_doc, 1, 1, "C1", std::numeric_limits<float>::denorm_min());
    Draw();
    const auto labels = ValueLabels(m_canvas);
    EXPECT_FALSE(labels.empty());
    EXPECT_LE(labels.size(), 32u);
    for (const auto &line : m_canvas.Lines()) {
        EXPECT_LE(std::abs(line.from.y), 1'000'000);
        EXPECT_LE(std::abs(line.to.y), 1'000'000);
    }
}

TEST_F(ResourceCurve, UseOnDaysBeyondTheRulerStillSetsThePeak)
{
    AddWork(m_doc, 1, 2, "C1", 4.0f);       // 2 a day on the drawn days 1 and 2
    AddWork(m_doc, 1500, 1500, "C1", 4.0f); // day 1500 lies past a 10-day ruler
    Draw();
    // Peak 4: sy = trunc(11337 / 4 x 2 / 3) = 1889.
    const auto segments = CurveSegments(m_canvas);
    ASSERT_EQ(segments.size(), 9u);
    // Days 1 and 2 carry 2 each, half the peak, so the curve starts at half its possible height
    // though no drawn day reaches the peak.
    EXPECT_EQ(segments[0], (Segment{{4400, kBaseline - 2 * 1889}, {4800, kBaseline - 2 * 1889}}));
    EXPECT_EQ(ValueLabels(m_canvas).back(), "5.60"); // 1.4 x peak, as the walk of tenths ends
}

// 资源曲线按最早时间: the amount lies on the bar's days (1 .. 3, 3 a day) instead of
// earliest start to latest finish (0 .. 8, 1 a day).
TEST_F(ResourceCurve, ByEarliestTimesTheBarsCarryTheAmounts)
{
    AddWork(m_doc, 0, 8, "C1", 9.0f);
    m_doc.m_works[0].m_nEarlyFinish = 3;
    DrawResourceCurve(m_canvas, m_doc, {400, 1, 10, 2, kHd, true});
    // Peak 3: sy = trunc(11337 / 3 x 2 / 3) = 2519.
    const int at3 = kBaseline - 3 * 2519;
    const auto byBars = CurveSegments(m_canvas);
    ASSERT_EQ(byBars.size(), 9u);
    EXPECT_EQ(byBars[0], (Segment{{4400, at3}, {4800, at3}}));
    EXPECT_EQ(byBars[1], (Segment{{4800, at3}, {5200, at3}}));
    // Day 3 is the last day of the bar, so the stroke to day 4 drops to the baseline.
    EXPECT_EQ(byBars[2], (Segment{{5200, at3}, {5600, kBaseline}}));

    // A second canvas is needed because the first still holds the strokes of the other curve.
    CRecordingCanvas spread;
    DrawResourceCurve(spread, m_doc, {400, 1, 10, 2, kHd, false});
    // Peak 1: sy = 7558.
    const int at1 = kBaseline - 7558;
    const auto byLatest = CurveSegments(spread);
    ASSERT_EQ(byLatest.size(), 9u);
    EXPECT_EQ(byLatest[0], (Segment{{4400, at1}, {4800, at1}}));
    // Nine days from 0 to 8 carry 1 each; day 8 lies at x 7200, and the next stroke falls to zero.
    EXPECT_EQ(byLatest[7], (Segment{{7200, at1}, {7600, kBaseline}}));
}

/*
 * Checks the strokes and pixels that the drawing helpers send out, by running them against a
 * canvas that records calls instead of painting. Arrow shapes are a table of cases, each with the
 * exact list of segments, so a change in order, direction or rounding shows up as a failure.
 * Further tests cover the frame, the wavy line, the wavy dummy arrow and the two date helpers,
 * which change a date in place. Each test makes its own canvas, so no recording carries over from
 * one to the next.
 */
#include "core/drawing/draw.h"
#include "core/drawing/recording_canvas.h"
#include "core/model/ole_date.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace korimo;

namespace {

using Segment = std::pair<CPoint, CPoint>;

// Keeps only the end points, in the order the strokes were made. Pen and origin are left out, so
// the comparisons below do not depend on them.
std::vector<Segment> segments(const CRecordingCanvas &canvas)
{
    std::vector<Segment> out;
    for (const auto &line : canvas.Lines())
        out.emplace_back(line.from, line.to);
    return out;
}

// One arrow call and its full result. Holding the method as a pointer lets work arrows, dummy
// arrows and connectors share one test body, provided they keep the same parameter list.
struct ArrowCase
{
    const char *name;
    void (CDraw::*op)(CCanvas &, int, int, int, int) const;
    int x1, y1, x2, y2;
    std::vector<Segment> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ArrowCase. Without it a failing case would be reported by its raw bytes.
void PrintTo(const ArrowCase &arrow, std::ostream *out)
{
    *out << arrow.name;
}

class DrawArrowTest : public ::testing::TestWithParam<ArrowCase>
{
};

TEST_P(DrawArrowTest, StrokesExactSegments)
{
    const ArrowCase &c = GetParam();
    CRecordingCanvas canvas;
    (CDraw().*c.op)(canvas, c.x1, c.y1, c.x2, c.y2);
    // Vector equality compares count, order and the direction of each segment, so drawing the same
    // line from its other end fails.
    EXPECT_EQ(segments(canvas), c.expected);
    EXPECT_TRUE(canvas.Pixels().empty());
}

// A work arrow goes down at the start x, then across; its head's tip lies 200 before the end, with
// barbs 100 further back and 100 to each side. A dummy arrow bends halfway: rows 1000 and 2001 sum
// to 3001, and half is 1500; -1000 and -1 give -500, not -501. On a single row it is one stroke
// with the head's tip 300 before the end. A connector stops 600 short of the end x, so 3000 gives
// 2400; it starts 600 to the right on a single row, but 500 below the start when it goes up.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DrawArrowTest,
    ::testing::Values(
        ArrowCase{"WorkSameRow",
                  &CDraw::DrawWorkArrow,
                  0,
                  0,
                  1000,
                  0,
                  {{{0, 0}, {1000, 0}}, {{700, -100}, {800, 0}}, {{700, 100}, {800, 0}}}},
        ArrowCase{"WorkBendsAtStartX",
                  &CDraw::DrawWorkArrow,
                  400,
                  1000,
                  2000,
                  3000,
                  {{{400, 1000}, {400, 3000}},
                   {{400, 3000}, {2000, 3000}},
                   {{1700, 2900}, {1800, 3000}},
                   {{1700, 3100}, {1800, 3000}}}},
        ArrowCase{"WorkShortHeadLeftOfStart",
                  &CDraw::DrawWorkArrow,
                  100,
                  0,
                  200,
                  0,
                  {{{100, 0}, {200, 0}}, {{-100, -100}, {0, 0}}, {{-100, 100}, {0, 0}}}},
        ArrowCase{"DummyZeroLength",
                  &CDraw::DrawDummyArrow,
                  500,
                  500,
                  500,
                  500,
                  {{{500, 500}, {500, 500}}, {{200, 400}, {300, 500}}, {{200, 600}, {300, 500}}}},
        ArrowCase{"DummyDown",
                  &CDraw::DrawDummyArrow,
                  0,
                  0,
                  800,
                  3000,
                  {{{0, 0}, {0, 1500}},
                   {{0, 1500}, {800, 1500}},
                   {{800, 1500}, {800, 3000}},
                   {{700, 2700}, {800, 2800}},
                   {{900, 2700}, {800, 2800}}}},
        ArrowCase{"DummyOddSumTruncates",
                  &CDraw::DrawDummyArrow,
                  0,
                  1000,
                  0,
                  2001,
                  {{{0, 1000}, {0, 1500}},
                   {{0, 1500}, {0, 1500}},
                   {{0, 1500}, {0, 2001}},
                   {{-100, 1701}, {0, 1801}},
                   {{100, 1701}, {0, 1801}}}},
        ArrowCase{"DummyUp",
                  &CDraw::DrawDummyArrow,
                  0,
                  3000,
                  800,
                  0,
                  {{{0, 3000}, {0, 1500}},
                   {{0, 1500}, {800, 1500}},
                   {{800, 1500}, {800, 0}},
                   {{700, 300}, {800, 200}},
                   {{900, 300}, {800, 200}}}},
        ArrowCase{"DummyNegativeMiddleTruncatesTowardZero",
                  &CDraw::DrawDummyArrow,
                  0,
                  -1000,
                  0,
                  -1,
                  {{{0, -1000}, {0, -500}},
                   {{0, -500}, {0, -500}},
                   {{0, -500}, {0, -1}},
                   {{-100, -301}, {0, -201}},
                   {{100, -301}, {0, -201}}}},
        ArrowCase{"ConnectorSameRow",
                  &CDraw::DrawConnector,
                  0,
                  0,
                  3000,
                  0,
                  {{{600, 0}, {2400, 0}}, {{2300, -100}, {2400, 0}}, {{2300, 100}, {2400, 0}}}},
        ArrowCase{"ConnectorUpStartsBelow",
                  &CDraw::DrawConnector,
                  0,
                  2000,
                  3000,
                  0,
                  {{{0, 2500}, {0, 0}},
                   {{0, 0}, {2400, 0}},
                   {{2300, -100}, {2400, 0}},
                   {{2300, 100}, {2400, 0}}}}),
    [](const ::testing::TestParamInfo<ArrowCase> &row) { return std::string(row.param.name); });

// The corners are visited right, down, left and up, and the last stroke ends where the first
// began.
TEST(DrawTest, FrameIsOneClosedPath)
{
    CRecordingCanvas canvas;
    CDraw().DrawFrame(canvas, 0, 0, 100, 50);
    const std::vector<Segment> expected{
        {{0, 0}, {100, 0}}, {{100, 0}, {100, 50}}, {{100, 50}, {0, 50}}, {{0, 50}, {0, 0}}};
    EXPECT_EQ(segments(canvas), expected);
}

TEST(DrawTest, WavyLineIsTriangleWaveOfPixelsWithoutEndPoint)
{
    // Two starts that differ by 17 show that the wave counts from x1: offset 100 is the peak for
    // both, whatever the absolute x.
    for (const int x1 : {300, 317}) {
        CRecordingCanvas canvas;
        // The red pen is chosen to differ from the color expected below, which proves that the
        // wave ignores the selected pen.
        canvas.SelectPen({PenStyle::Solid, 40, {255, 0, 0}});
        CDraw().DrawWavyLine(canvas, x1, 1000, x1 + 201, 1000);
        const auto &pixels = canvas.Pixels();
        // Has to stop the test on failure, since offsets up to 200 are used as indexes next. The
        // span is 201 wide, so offsets 0 to 200 are drawn and x1 + 201 is not.
        ASSERT_EQ(pixels.size(), 201u);
        // One wave is 200 long and 100 high: y climbs by one per pixel to 1100 at offset 100, then
        // falls back to 1000 at offset 200.
        const std::vector<std::pair<int, int>> offsetToY{
            {0, 1000}, {99, 1099}, {100, 1100}, {199, 1001}, {200, 1000}};
        for (const auto &[offset, y] : offsetToY) {
            EXPECT_EQ(pixels[static_cast<std::size_t>(offset)].at, (CPoint{x1 + offset, y})) << x1;
        }
        for (const auto &pixel : pixels)
            EXPECT_EQ(pixel.color, (CColor{0, 128, 255}));
        EXPECT_TRUE(canvas.Lines().empty());
    }
    // With equal ends the excluded end point is also the start, so nothing is drawn.
    CRecordingCanvas empty;
    CDraw().DrawWavyLine(empty, 300, 0, 300, 0);
    EXPECT_TRUE(empty.Pixels().empty());
}

TEST(DrawTest, MonthHelpersDropTimeAndHandleLeapYears)
{
    struct Case
    {
        OleDate::Ymd in;
        OleDate::Ymd monthEnd;
        OleDate::Ymd nextStart;
    };
    // 2000 is a leap year because 400 divides it, while 1900 is not. The other rows cover a first
    // day, a day that already is the month's end, and December, where the next start moves into
    // 2006.
    const Case cases[] = {
        {{2000, 2, 10}, {2000, 2, 29}, {2000, 3, 1}},
        {{1900, 2, 10}, {1900, 2, 28}, {1900, 3, 1}},
        {{2005, 2, 10}, {2005, 2, 28}, {2005, 3, 1}},
        {{2004, 2, 1}, {2004, 2, 29}, {2004, 3, 1}},
        {{2005, 4, 30}, {2005, 4, 30}, {2005, 5, 1}},
        {{2005, 12, 31}, {2005, 12, 31}, {2006, 1, 1}},
    };
    const CDraw draw;
    for (const Case &c : cases) {
        // The fraction is a time of day, here 18:00. The helper must remove it as well as move the
        // day, or the exact comparison with a whole date fails.
        double end = OleDate::fromYmd(c.in) + 0.75;
        draw.SetMonthEnd(end);
        EXPECT_EQ(end, OleDate::fromYmd(c.monthEnd));
        double next = OleDate::fromYmd(c.in) + 0.25;
        draw.SetNextMonthStart(next);
        EXPECT_EQ(next, OleDate::fromYmd(c.nextStart));
    }
}

} // namespace

TEST(DrawTest, WavyDummyArrowWavesOnlyItsVisibleHorizontalPart)
{
    const CDraw draw;
    CRecordingCanvas canvas;
    // From (0, 0) down to (1000, 2000): bends at 1000; the wave is asked from 200 on.
    draw.DrawWavyDummyArrow(canvas, 0, 0, 1000, 2000, 200, 1000);
    // One pixel for each x from 200 to 999, on the middle row (0 + 2000) / 2 = 1000.
    ASSERT_EQ(canvas.Pixels().size(), 800u);
    EXPECT_EQ(canvas.Pixels().front().at, (CPoint{200, 1000}));
    EXPECT_TRUE(canvas.HasLine({0, 0}, {0, 1000}));
    EXPECT_TRUE(canvas.HasLine({1000, 1000}, {1000, 2000}));
    EXPECT_TRUE(canvas.HasLine({900, 1700}, {1000, 1800})); // head going down
    EXPECT_TRUE(canvas.HasLine({1100, 1700}, {1000, 1800}));
    // The wave replaces the straight middle stroke. Together with the count of four below, this
    // also shows that the stretch from 0 to 200 gets no stroke of its own.
    EXPECT_FALSE(canvas.HasLine({0, 1000}, {1000, 1000}));
    EXPECT_EQ(canvas.Lines().size(), 4u);
}

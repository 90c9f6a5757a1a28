/*
 * Checks the time ruler, a strip of three bands, each 500 high: scale numbers on top, then months,
 * then days, with captions in the first 2000 units. Constructing a Ruler sets the start date,
 * interval and width and draws at once, so the tests only read its canvas. Time runs right from x
 * = 2000, and tick n stands at 2000 + n * interval * scale. The expected values throughout come
 * from that formula and the calendar.
 */
#include "core/drawing/recording_canvas.h"
#include "core/drawing/time_ruler.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace korimo;

namespace {

constexpr CColor kOlive{128, 128, 0};

struct Ruler
{
    CKorimoDoc doc;
    PageGeometry page = ComputePageGeometry(kDefaultPaper, ViewSettings{});
    CRecordingCanvas canvas;

    // The added half day puts the start at noon, so the expected dates also show that the time of
    // day does not shift the ruler. The width must be set before the drawing call, since it
    // decides how many ticks fit.
    Ruler(OleDate::Ymd start, std::int16_t interval, int scale, int drawableWidth = 22388)
    {
        doc.m_dtStart = OleDate::fromYmd(start) + 0.5;
        doc.m_nDateInterval = interval;
        page.m_nDrawableWidth = drawableWidth;
        DrawTimeRuler(canvas, doc, page, scale);
    }

    // The x range is far wider than the page, so the band is selected by height alone and the
    // caption is included; callers skip it.
    std::vector<CRecordingCanvas::Text> row(int top) const
    {
        return canvas.TextsIn({-100000, top, 100000, top + 500});
    }
};

TEST(TimeRulerTest, ScaleRowForIntervalsOneToThree)
{
    struct Case
    {
        std::int16_t interval;
        int scale;
        std::size_t ticks;
        std::vector<std::string> numbers;
        int firstNumberX;
    };
    // Every tenth tick carries a day number. With interval 1 and scale 400, day 10 is at 2000 +
    // 4000 = 6000, and tick 50 at 22000 is the last below 22388. With interval 3 and scale 133 a
    // step is only 399, so day 30 is at 5990 and a 51st tick fits at 22349.
    const Case cases[] = {
        {1, 400, 50, {"10", "20", "30", "40", "50"}, 6000},
        {2, 200, 50, {"20", "40", "60", "80", "100"}, 6000},
        {3, 133, 51, {"30", "60", "90", "120", "150"}, 5990},
    };
    for (const Case &c : cases) {
        Ruler r({2005, 3, 1}, c.interval, c.scale);
        std::vector<std::string> numbers;
        for (const auto &text : r.row(0))
            if (text.text != "工程标尺")
                numbers.push_back(text.text);
        EXPECT_EQ(numbers, c.numbers) << c.interval;
        const auto *first = r.canvas.FindText(c.numbers.front());
        ASSERT_NE(first, nullptr);
        const int half = r.canvas.TextWidth(c.numbers.front()) / 2;
        EXPECT_EQ(first->rect, (CRect{c.firstNumberX - half, 0, c.firstNumberX + half, 500}));
        // Starting beyond 2000 leaves out the vertical line that closes the caption column.
        std::size_t ticks = 0;
        for (const auto &line : r.canvas.Lines())
            if (line.from.y == 0 && line.from.x > 2000)
                ++ticks;
        EXPECT_EQ(ticks, c.ticks) << c.interval;
        EXPECT_TRUE(r.canvas.HasLine({c.firstNumberX, 0}, {c.firstNumberX, 150}));
        // The neighbouring tick is one step to the left and shorter, 80 instead of 150. The step
        // is 399 for interval 3, hence the added 1: 5990 - 399 = 5591.
        EXPECT_TRUE(r.canvas.HasLine({c.firstNumberX - 400 + (c.interval == 3 ? 1 : 0), 0},
                                     {c.firstNumberX - 400 + (c.interval == 3 ? 1 : 0), 80}));
    }
}

TEST(TimeRulerTest, BandCaptionsColourAndOriginMove)
{
    Ruler r({2005, 3, 1}, 1, 400);
    EXPECT_TRUE(r.canvas.HasLine({2000, 0}, {2000, 1500}));
    for (const int y : {500, 1000, 1500})
        EXPECT_TRUE(r.canvas.HasLine({0, y}, {22388, y}));
    EXPECT_EQ(r.canvas.FindText("年.月")->rect, (CRect{0, 500, 2000, 1000}));
    EXPECT_EQ(r.canvas.FindText("日")->rect, (CRect{0, 1000, 2000, 1500}));
    for (const auto &text : r.canvas.Texts()) {
        EXPECT_EQ(text.color, kOlive);
        EXPECT_EQ(text.flags, 0x25u);
    }
    // The moved origin stays in force after the ruler, while the text colour goes back to black.
    EXPECT_EQ(r.canvas.GetWindowOrg(), (CPoint{-2200, -2200}));
    EXPECT_EQ(r.canvas.CurrentTextColor(), kBlack);
}

TEST(TimeRulerTest, MonthCells)
{
    struct Cell
    {
        std::string label;
        int left;
        int right;
    };
    struct Case
    {
        const char *name;
        OleDate::Ymd start;
        int drawableWidth;
        std::vector<Cell> cells;
        std::vector<int> rules;
    };
    // Month cells end at the tick of the month's last day. March has 31 days, so from 1 March it
    // ends at 2000 + 31 * 400 = 14400; from 31 March it gets one day, to 2400, and April's 30 days
    // end at 14400. The last cell stops at the last tick, not at the page edge. A tick must lie
    // strictly inside the width: 14401 just admits the one at 14400, while 2400 excludes the first
    // tick and leaves a single empty cell.
    const Case cases[] = {
        {"FirstOfMonthStartsWithEmptyCell",
         {2005, 3, 1},
         22388,
         {{"2005年2月", 2000, 2000}, {"2005年3月", 2000, 14400}, {"2005年4月", 14400, 22000}},
         {2000, 14400}},
        {"LastOfMonthStartsWithOneDay",
         {2005, 3, 31},
         22388,
         {{"2005年3月", 2000, 2400}, {"2005年4月", 2400, 14400}, {"2005年5月", 14400, 22000}},
         {2400, 14400}},
        {"MonthEndingAtSpanGetsRuleAndEmptyFollower",
         {2005, 3, 1},
         14401,
         {{"2005年2月", 2000, 2000}, {"2005年3月", 2000, 14400}, {"2005年4月", 14400, 14400}},
         {2000, 14400}},
        {"YearTurns",
         {2005, 12, 20},
         22388,
         {{"2005年12月", 2000, 6800}, {"2006年1月", 6800, 19200}, {"2006年2月", 19200, 22000}},
         {6800, 19200}},
        {"NoTickGivesOneEmptyCell", {2005, 3, 10}, 2400, {{"2005年3月", 2000, 2000}}, {}},
    };
    for (const Case &c : cases) {
        Ruler r(c.start, 1, 400, c.drawableWidth);
        std::vector<CRecordingCanvas::Text> texts;
        for (const auto &text : r.row(500))
            if (text.text != "年.月")
                texts.push_back(text);
        ASSERT_EQ(texts.size(), c.cells.size()) << c.name;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.cells[i].label) << c.name;
            EXPECT_EQ(texts[i].rect, (CRect{c.cells[i].left, 500, c.cells[i].right, 1000}))
                << c.name;
        }
        // Only lines spanning exactly the month band count, which excludes the caption column's
        // line from 0 to 1500.
        std::vector<int> rules;
        for (const auto &line : r.canvas.Lines())
            if (line.from.y == 500 && line.to.y == 1000)
                rules.push_back(line.from.x);
        EXPECT_EQ(rules, c.rules) << c.name;
    }
}

TEST(TimeRulerTest, DayRowShowsIntervalEnds)
{
    Ruler daily({2005, 3, 1}, 1, 400);
    auto days = daily.row(1000);
    // A number sits left of its tick, in the interval the tick closes. Index 0 is the caption, so
    // days[n] belongs to tick n: 31 is 31 March and 32 is 1 April.
    ASSERT_EQ(days.size(), 1u + 49u); // caption, then every tick but the span's last
    EXPECT_EQ(days[1].text, "1");
    EXPECT_EQ(days[1].rect, (CRect{2000, 1000, 2400, 1500}));
    EXPECT_EQ(days[31].text, "31");
    EXPECT_EQ(days[32].text, "1");
    EXPECT_TRUE(daily.canvas.HasLine({2400, 1000}, {2400, 1500}));
    EXPECT_FALSE(daily.canvas.HasLine({22000, 1000}, {22000, 1500}));

    Ruler everyThird({2005, 3, 1}, 3, 133);
    days = everyThird.row(1000);
    // The first interval covers days 1 to 3 and shows the last of them.
    EXPECT_EQ(days[1].text, "3");
    EXPECT_EQ(days[1].rect, (CRect{2000, 1000, 2399, 1500}));
    EXPECT_EQ(days[11].text, "2"); // 2005-4-2, the 33rd day
}

TEST(TimeRulerTest, HostileIntervalsAndDatesStillEnd)
{
    // A zero or negative step would never reach the right edge if used as it is. The test mainly
    // shows that drawing ends, still draws something and still moves the origin.
    for (const std::int16_t interval : {std::int16_t{0}, std::int16_t{-7}, std::int16_t{32767}}) {
        Ruler r({2005, 3, 1}, interval, ScreenScale(interval));
        EXPECT_FALSE(r.canvas.Lines().empty()) << interval;
        EXPECT_EQ(r.canvas.GetWindowOrg(), (CPoint{-2200, -2200}));
    }
    // Fifty daily ticks from here run past the end of year 9999, the last year an OLE date can
    // hold.
    Ruler lastDate({9999, 12, 1}, 1, 400);
    EXPECT_NE(lastDate.canvas.FindText("9999年12月"), nullptr);
    // Ruler takes a calendar date, so a start that is not a number has to be set on the document
    // directly.
    CKorimoDoc doc;
    doc.m_dtStart = std::numeric_limits<double>::quiet_NaN();
    doc.m_nDateInterval = 1;
    CRecordingCanvas canvas;
    DrawTimeRuler(canvas, doc, ComputePageGeometry(kDefaultPaper, ViewSettings{}), 400);
    EXPECT_EQ(canvas.GetWindowOrg(), (CPoint{-2200, -2200}));
}

} // namespace

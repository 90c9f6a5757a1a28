/*
 * Checks the bar chart by drawing a small project on a recording canvas and comparing texts, fills
 * and lines with worked-out coordinates. The fixture holds the document, settings, page and
 * canvas; a test adds works, adjusts settings and then draws. The heading and table lines are
 * recorded under the page origin and the rows under a second one, so the origin tells which part
 * an entry belongs to. The tests also cover an empty project, extreme stored numbers and the
 * optional float lines.
 */
#include "core/drawing/gantt_chart.h"

#include "core/drawing/recording_canvas.h"
#include "core/model/ole_date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using namespace korimo;

namespace {

// The two differ by 1000, the height of the heading band, so y 0 of the first row lies on the
// heading's lower edge.
constexpr CPoint kPageOrigin{-200, -200};
constexpr CPoint kRowsOrigin{-200, -1200};

struct BarWork
{
    const char *name;
    // Kept apart from the start and finish because the chart only prints it; the bar's length
    // comes from the other two numbers.
    int duration;
    int es;
    int ef;
};

class GanttChart : public ::testing::Test
{
protected:
    // The start on the first of a month and an interval of 1 make the positions easy to work out:
    // a day is 400 wide and day 0 begins at x 4000. The resource curve is off so that it adds
    // nothing to the recordings.
    GanttChart()
    {
        m_doc.m_dtStart = OleDate::fromYmd({2005, 3, 1});
        m_doc.m_nDateInterval = 1;
        m_settings.m_bShowResourceCurve = false;
    }

    void AddWorks(const std::vector<BarWork> &works)
    {
        for (const BarWork &w : works) {
            CGongZuo &work = m_doc.m_works.append();
            work.m_strName = w.name;
            work.m_nDuration = w.duration;
            work.m_nEarlyStart = w.es;
            work.m_nEarlyFinish = w.ef;
            work.m_bCritical = 1; // the bars ignore it
        }
    }

    // Works and settings have to be in place before this call. It adds to the same canvas each
    // time, so a test that draws twice needs a new canvas in between.
    void Draw()
    {
        DrawGanttChart(m_canvas, m_doc, m_page, m_settings, ScreenScale(m_doc.m_nDateInterval));
    }

    // Returns copies in drawing order, which lets the tests address the cells of a row by index.
    std::vector<CRecordingCanvas::Text> TextsWithOrigin(CPoint origin) const
    {
        std::vector<CRecordingCanvas::Text> texts;
        for (const auto &text : m_canvas.Texts())
            if (text.origin == origin)
                texts.push_back(text);
        return texts;
    }

    // Direction and pen count as well: a line drawn from its other end, or with anything but the
    // default pen, is not found.
    bool HasLineAt(CPoint origin, CPoint from, CPoint to) const
    {
        const auto &lines = m_canvas.Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const auto &l) {
            return l.origin == origin && l.from == from && l.to == to && l.pen == CPen{};
        });
    }

    CKorimoDoc m_doc;
    ViewSettings m_settings;
    // Computed from default settings, not from m_settings, so the options a test changes do not
    // alter the page size.
    PageGeometry m_page = ComputePageGeometry(kDefaultPaper, ViewSettings{});
    CRecordingCanvas m_canvas{kPageOrigin};
};

} // namespace

TEST_F(GanttChart, RowsShowNumberNameDurationAndABlackBarFromEarliestStartToFinish)
{
    AddWorks({{"挖土", 3, 0, 3}, {"垫层", 2, 4, 7}});
    Draw();
    ASSERT_EQ(m_canvas.Fills().size(), 2u);
    // Three days from day 0 run from 4000 to 4000 + 3 * 400 = 5200. The second bar runs from 4000
    // + 4 * 400 = 5600 to 4000 + 7 * 400 = 6800. A row is 400 high and the bar leaves 100 free
    // above and below.
    EXPECT_EQ(m_canvas.Fills()[0].rect, (CRect{4000, 100, 5200, 300}));
    EXPECT_EQ(m_canvas.Fills()[1].rect, (CRect{5600, 500, 6800, 700}));
    for (const auto &fill : m_canvas.Fills()) {
        EXPECT_EQ(fill.color, kBlack);
        EXPECT_EQ(fill.origin, kRowsOrigin);
    }

    constexpr unsigned kLeft = kTextLeft | kTextVCenter | kTextSingleLine;
    struct Cell
    {
        std::string text;
        CRect rect;
        unsigned flags;
    };
    // Four texts per row: number, name, duration, and the name again 100 past the bar's end, so
    // 5200 gives 5300 and 6800 gives 6900. The second row prints a duration of 2 although its bar
    // spans three days.
    const std::vector<Cell> expected{
        {"1", {0, 0, 600, 400}, kTextCell},       {"挖土", {650, 0, 3400, 400}, kLeft},
        {"3", {3450, 0, 4000, 400}, kTextCell},   {"挖土", {5300, 0, 8700, 400}, kLeft},
        {"2", {0, 400, 600, 800}, kTextCell},     {"垫层", {650, 400, 3400, 800}, kLeft},
        {"2", {3450, 400, 4000, 800}, kTextCell}, {"垫层", {6900, 400, 10300, 800}, kLeft},
    };
    const auto rows = TextsWithOrigin(kRowsOrigin);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows[i].text, expected[i].text) << i;
        EXPECT_EQ(rows[i].rect, expected[i].rect) << i;
        EXPECT_EQ(rows[i].flags, expected[i].flags) << i;
        EXPECT_EQ(rows[i].color, kBlack) << i;
    }
}

TEST_F(GanttChart, TableLinesHeadingsAndTheMovedOrigin)
{
    AddWorks({{"A", 1, 0, 1}, {"B", 1, 1, 2}, {"C", 1, 2, 3}});
    Draw();
    // The right end of the table on the default paper; a change of paper or margins changes this
    // number.
    const int wd = 22388;
    // The heading's 1000 plus three rows of 400 give 2200. Row lines are recorded under the page
    // origin, which is why they include the heading's height.
    const int bottom = 1000 + 3 * 400;
    for (const auto &[from, to] :
         std::vector<std::pair<CPoint, CPoint>>{{{4000, 500}, {wd, 500}},
                                                {{0, 1000}, {wd, 1000}},
                                                {{600, 0}, {600, bottom}},
                                                {{3400, 0}, {3400, bottom}},
                                                {{4000, 0}, {4000, bottom}},
                                                {{0, 1400}, {wd, 1400}},
                                                {{0, 1800}, {wd, 1800}},
                                                {{0, 2200}, {wd, 2200}}})
        EXPECT_TRUE(HasLineAt(kPageOrigin, from, to))
            << from.x << "," << from.y << " " << to.x << "," << to.y;

    const auto *number = m_canvas.FindText("序号");
    const auto *name = m_canvas.FindText("工作名称");
    const auto *duration = m_canvas.FindText("工期(天)");
    // All three pointers are read below, so a missing heading has to end the test here.
    ASSERT_TRUE(number && name && duration);
    EXPECT_EQ(number->rect, (CRect{50, 0, 550, 1000}));
    EXPECT_EQ(name->rect, (CRect{550, 0, 3400, 1000}));
    EXPECT_EQ(duration->rect, (CRect{3450, 300, 3950, 1000}));
    EXPECT_EQ(duration->flags, kTextCenter | kTextVCenter | kTextWordBreak);

    ASSERT_FALSE(m_canvas.Origins().empty());
    EXPECT_EQ(m_canvas.Origins().back(), kRowsOrigin);
    // The title block comes first.
    const auto *titleCaption = m_canvas.FindText("总工期");
    ASSERT_NE(titleCaption, nullptr);
    // Compares addresses, which gives the drawing order only as long as both pointers lead into
    // the same list of texts.
    EXPECT_LT(titleCaption, number);
}

TEST_F(GanttChart, RulerOfMonthsAndDaysStartsAtTheTimeArea)
{
    AddWorks({{"A", 1, 0, 1}});
    Draw();
    // Ticks every 400 from x 4000: the 45th at 22000 is the last left of Wd, so D = 45.
    const auto months = m_canvas.TextsIn({4000, 0, 22388, 500});
    // Filtered by origin because row texts use similar numbers: the name after this bar starts at
    // 4500, 0 in row coordinates and could pass for a month cell.
    std::vector<std::pair<std::string, CRect>> monthCells;
    for (const auto &cell : months)
        if (cell.origin == kPageOrigin)
            monthCells.emplace_back(cell.text, cell.rect);
    // March takes 31 * 400 = 12400 and ends at 16400; April gets the remaining 14 days up to
    // 22000. The month before the start is also written, in a cell without width.
    EXPECT_EQ(monthCells,
              (std::vector<std::pair<std::string, CRect>>{{"2005年2月", {4000, 0, 4000, 500}},
                                                          {"2005年3月", {4000, 0, 16400, 500}},
                                                          {"2005年4月", {16400, 0, 22000, 500}}}));
    EXPECT_TRUE(HasLineAt(kPageOrigin, {16400, 0}, {16400, 500}));

    // The row number and the duration are also the text 1; the rectangle below shows that the day
    // cell is the one found.
    const auto *firstDay = m_canvas.FindText("1");
    ASSERT_NE(firstDay, nullptr);
    EXPECT_EQ(firstDay->rect, (CRect{4000, 500, 4400, 1000}));
    EXPECT_EQ(firstDay->color, kBlack);
    // Day rules run through the rows; the 44th is the last (the 45th ends the span).
    EXPECT_TRUE(HasLineAt(kPageOrigin, {4400, 500}, {4400, 1400}));
    // This is x 21600. The rule ends at 1400, the heading's 1000 plus the single row of 400.
    EXPECT_TRUE(HasLineAt(kPageOrigin, {4000 + 44 * 400, 500}, {4000 + 44 * 400, 1400}));
    EXPECT_FALSE(HasLineAt(kPageOrigin, {22000, 500}, {22000, 1400}));
}

TEST_F(GanttChart, WorkWithoutDurationFillsNothingButKeepsItsName)
{
    AddWorks({{"里程碑", 0, 5, 5}});
    Draw();
    EXPECT_TRUE(m_canvas.Fills().empty());
    const auto rows = TextsWithOrigin(kRowsOrigin);
    ASSERT_EQ(rows.size(), 4u);
    // Day 5 lies at 4000 + 5 * 400 = 6000, and the name keeps its gap of 100 even though there is
    // no bar.
    EXPECT_EQ(rows[3].rect, (CRect{6100, 0, 9500, 400}));
}

TEST_F(GanttChart, EmptyProjectHasOnlyTheHeadingBand)
{
    // The curve is switched on and given a resource, so the checks below show that it is the lack
    // of works that keeps the rows area empty.
    m_settings.m_bShowResourceCurve = true;
    ResourceUse shown;
    shown.m_strCode = "R";
    shown.m_fAmount = 1.0f;
    m_doc.m_resourceLib.push_back(shown);
    Draw();
    EXPECT_TRUE(HasLineAt(kPageOrigin, {600, 0}, {600, 1000}));
    EXPECT_TRUE(HasLineAt(kPageOrigin, {4000, 0}, {4000, 1000}));
    EXPECT_TRUE(m_canvas.Fills().empty());
    EXPECT_TRUE(TextsWithOrigin(kRowsOrigin).empty());
    for (const auto &line : m_canvas.Lines())
        EXPECT_NE(line.origin, kRowsOrigin);
}

TEST_F(GanttChart, StoredIntervalsOutsideTheSafeRangeStillGiveAFiniteRuler)
{
    AddWorks({{"A", 2, 0, 2}});
    for (const std::int16_t interval : std::vector<std::int16_t>{0, -7, 401, INT16_MAX}) {
        m_doc.m_nDateInterval = interval;
        // A new canvas for each interval, or the day cells of the earlier ones would be found as
        // well.
        CRecordingCanvas canvas(kPageOrigin);
        DrawGanttChart(canvas, m_doc, m_page, m_settings, ScreenScale(interval));
        // The scale is taken from the stored number while the day count is the limited one, the
        // same pairing the chart has to use for its first cell to match.
        const int step = SafeDateInterval(interval) * ScreenScale(interval);
        ASSERT_GT(step, 0) << interval;
        const auto days = canvas.TextsIn({4000, 500, 22388, 1000});
        ASSERT_FALSE(days.empty()) << interval;
        EXPECT_EQ(days.front().rect, (CRect{4000, 500, 4000 + step, 1000})) << interval;
        EXPECT_EQ(m_doc.m_nDateInterval, interval); // the stored value is left alone
    }
}

TEST_F(GanttChart, DayNumbersFromAFileAreClampedBeforeTheyReachTheCanvas)
{
    // At 400 units a day these numbers would overflow a 32-bit coordinate. The edges are held at
    // one million either way, while the top and bottom stay those of an ordinary first row.
    AddWorks({{"A", 1, INT_MIN, INT_MAX}});
    Draw();
    ASSERT_EQ(m_canvas.Fills().size(), 1u);
    EXPECT_EQ(m_canvas.Fills()[0].rect, (CRect{-1'000'000, 100, 1'000'000, 300}));
}

// 显示总时差: a thin line from the end of each non-critical bar to its latest finish.
TEST_F(GanttChart, TotalFloatLinesRunFromNonCriticalBarsToTheirLatestFinish)
{
    // A stays critical, B can finish three days later, and C is not critical but has a latest
    // finish equal to its earliest. Only B may get a line.
    AddWorks({{"A", 3, 0, 3}, {"B", 2, 0, 2}, {"C", 1, 2, 3}});
    m_doc.m_works[0].m_nLateFinish = 3;
    m_doc.m_works[1].m_bCritical = 0;
    m_doc.m_works[1].m_nLateFinish = 5;
    m_doc.m_works[2].m_bCritical = 0;
    m_doc.m_works[2].m_nLateFinish = 3; // no float left to draw
    Draw();
    EXPECT_TRUE(m_canvas.LinesWithPen(kTotalFloatPen).empty()) << "off by default";

    // Starts a new recording, so the entries checked below come from the second drawing alone.
    m_canvas = CRecordingCanvas{kPageOrigin};
    m_settings.m_bShowGanttFloat = true;
    Draw();
    const auto lines = m_canvas.LinesWithPen(kTotalFloatPen);
    ASSERT_EQ(lines.size(), 1u);
    // Row 2 (y 400 .. 800): from EF 2 to LF 5 at 400 units a day, below the bar.
    EXPECT_EQ(lines[0].from, (CPoint{4800, 750}));
    // 4000 + 5 * 400 = 6000 for the latest finish. The y of 750 is 50 above the row's lower edge
    // and 50 under the bar, which ends at 700.
    EXPECT_EQ(lines[0].to, (CPoint{6000, 750}));
    EXPECT_EQ(lines[0].origin, kRowsOrigin);
    EXPECT_EQ(kTotalFloatPen.width, 0);
    // The chart must put the earlier pen back, or whatever is drawn next would use the float
    // line's pen.
    EXPECT_EQ(m_canvas.CurrentPen(), CPen{});
}

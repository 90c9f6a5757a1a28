/*
 * Draws the single-code chart onto a recording canvas and checks the recorded texts and lines
 * against exact coordinates. A test fills the document with hand-made works, calls Draw once and
 * then queries the canvas. Recorded coordinates are relative to the window origin in force at the
 * call, so the origin is what tells chart content from the key and title block, which stay at the
 * page origin. The works carry ready-made node numbers and times, so no network analysis runs here
 * and a failure points at the drawing.
 */
#include "core/drawing/single_code_chart.h"

#include "core/drawing/recording_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

using namespace korimo;

namespace {

struct AnalysedWork
{
    const char *name;
    int start;
    int end;
    int row;
    bool critical;
};

// The times form a simple chain in list order, whatever the nodes say: the first work gets early 0
// to 3 and late 1 to 4, the second early 3 to 6 and late 4 to 7. One unit of float keeps early and
// late values apart, so swapped cells would show. The critical flag is set by hand and does not
// follow from these times.
void Fill(CKorimoDoc &doc, const std::vector<AnalysedWork> &works)
{
    int finish = 0;
    for (const AnalysedWork &w : works) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = w.name;
        work.m_nStartNode = w.start;
        work.m_nEndNode = w.end;
        work.m_nRow = w.row;
        work.m_bCritical = w.critical ? 1 : 0;
        work.m_nDuration = 3;
        work.m_nEarlyStart = finish;
        work.m_nEarlyFinish = finish + 3;
        work.m_nLateStart = finish + 1;
        work.m_nLateFinish = finish + 4;
        finish += 3;
    }
}

class SingleCodeChart : public ::testing::Test
{
protected:
    void Draw() { DrawSingleCodeChart(m_canvas, m_doc, m_page); }

    // Work names in the order their boxes were drawn.
    std::vector<std::string> BoxNames() const
    {
        // Picks out name cells by shape alone. A box is 1200 wide and centred on Y = row * 1500,
        // with its name in the top 250 units, so the cell's top plus 500 is a multiple of 1500:
        // row 1 gives 1000 + 500 = 1500. The duration cell below has the same size but starts at
        // 1250 and fails the test, and the time cells are only 600 wide.
        std::vector<std::string> names;
        for (const auto &text : m_canvas.Texts())
            if (text.origin == kChartOrigin && text.rect.Height() == 250 &&
                text.rect.Width() == 1200 && (text.rect.top + 500) % 1500 == 0)
                names.push_back(text.text);
        return names;
    }

    // The chart's content starts 100 right of and 600 below the page origin; a window origin moves
    // the opposite way, hence the subtraction.
    static constexpr CPoint kChartOrigin{-200 - 100, -200 - 600};
    CKorimoDoc m_doc;
    PageGeometry m_page = ComputePageGeometry(kDefaultPaper, ViewSettings{});
    CRecordingCanvas m_canvas{CPoint{-200, -200}}; // the page origin of the default margins
};

} // namespace

TEST_F(SingleCodeChart, DrawsEachSubtreeDepthFirstInListOrder)
{
    // A and B both leave node 1, so each starts a tree in column 0. C and D follow A through node
    // 2, and E follows D through node 5, so the whole tree of A comes before B although B is
    // second in the list.
    Fill(m_doc, {{"A", 1, 2, 0, true},
                 {"B", 1, 3, 1, false},
                 {"C", 2, 4, 0, true},
                 {"D", 2, 5, 2, false},
                 {"E", 5, 6, 2, false},
                 {"F", 0, 0, 3, false}}); // never analysed: not drawn
    Draw();
    EXPECT_EQ(BoxNames(), (std::vector<std::string>{"A", "C", "D", "E", "B"}));
    ASSERT_EQ(m_canvas.Origins().size(), 1u);
    EXPECT_EQ(m_canvas.Origins()[0], kChartOrigin);
}

TEST_F(SingleCodeChart, BoxCellsAtColumnAndRow)
{
    Fill(m_doc, {{"A", 1, 2, 0, false}, {"C", 2, 4, 1, false}});
    Draw();
    // C: column 1, row 1, so X = 1800, Y = 1500; its times are 3, 6, 4, 7.
    const std::vector<std::pair<std::string, CRect>> cells{
        {"C", {1800, 1000, 3000, 1250}}, {"3", {1800, 1250, 3000, 1500}},
        {"3", {1800, 1500, 2400, 1750}}, {"6", {2400, 1500, 3000, 1750}},
        {"4", {1800, 1750, 2400, 2000}}, {"7", {2400, 1750, 3000, 2000}}};
    // The expected order is the drawing order: name, duration, early start, early finish, late
    // start, late finish. The value 3 appears twice, as duration and as early start, so the
    // comparison goes by position and not by text.
    const auto texts = m_canvas.TextsIn({1800, 1000, 3000, 2000});
    ASSERT_EQ(texts.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(texts[i].text, cells[i].first) << i;
        EXPECT_EQ(texts[i].rect, cells[i].second) << i;
        EXPECT_EQ(texts[i].flags, kTextCell) << i;
        EXPECT_EQ(texts[i].origin, kChartOrigin) << i;
    }
    for (const auto &[from, to] :
         std::vector<std::pair<CPoint, CPoint>>{{{1800, 1000}, {3000, 1000}},
                                                {{3000, 1000}, {3000, 2000}},
                                                {{3000, 2000}, {1800, 2000}},
                                                {{1800, 2000}, {1800, 1000}},
                                                {{1800, 1250}, {3000, 1250}},
                                                {{1800, 1500}, {3000, 1500}},
                                                {{1800, 1750}, {3000, 1750}},
                                                {{2400, 1500}, {2400, 2000}}})
        EXPECT_TRUE(m_canvas.HasLine(from, to))
            << from.x << "," << from.y << " " << to.x << "," << to.y;
}

TEST_F(SingleCodeChart, ConnectorsRunEdgeToEdgeAndOnlyArrowsIntoCriticalWorksAreRed)
{
    Fill(m_doc, {{"A", 1, 2, 0, true}, {"C", 2, 4, 0, true}, {"D", 2, 5, 2, false}});
    Draw();
    // A -> C on the same row: from A's right edge to C's left edge, red and thick.
    std::vector<std::pair<CPoint, CPoint>> red;
    // The list must match completely, so one extra red line fails the test. The arrowhead is two
    // strokes from 100 units behind the tip, 100 above and 100 below it.
    for (const auto &line : m_canvas.LinesWithPen(kCriticalConnectorPen))
        red.emplace_back(line.from, line.to);
    EXPECT_EQ(red,
              (std::vector<std::pair<CPoint, CPoint>>{
                  {{1200, 0}, {1800, 0}}, {{1700, -100}, {1800, 0}}, {{1700, 100}, {1800, 0}}}));
    // A -> D two rows down: from the middle of A's bottom edge, turning into D's left edge.
    const CPen thin;
    // The colour follows the work the arrow enters: A is critical, but D is not, so this connector
    // keeps the default pen. D is in row 2, so its centre line is at 2 * 1500 = 3000.
    for (const auto &[from, to] :
         std::vector<std::pair<CPoint, CPoint>>{{{600, 500}, {600, 3000}},
                                                {{600, 3000}, {1800, 3000}},
                                                {{1700, 2900}, {1800, 3000}},
                                                {{1700, 3100}, {1800, 3000}}}) {
        const auto &lines = m_canvas.Lines();
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const auto &l) {
            return l.from == from && l.to == to;
        });
        ASSERT_NE(found, lines.end()) << from.x << "," << from.y;
        EXPECT_EQ(found->pen, thin);
    }
    EXPECT_EQ(m_canvas.CurrentPen(), thin);
}

TEST_F(SingleCodeChart, KeyAndTitleBlockOnlyForAnEmptyOrUnanalysedProject)
{
    Fill(m_doc, {{"X", 0, 0, 0, false}});
    Draw();
    EXPECT_TRUE(BoxNames().empty());
    const auto *name = m_canvas.FindText("工作名称");
    ASSERT_NE(name, nullptr);
    // Key rows are 250 high and measured up from the page bottom at 15537. The key ends 1100 above
    // it, which leaves a gap of 100 over the 1000-high title block.
    EXPECT_EQ(name->rect, (CRect{100, 15537 - 2100, 3300, 15537 - 1850}));
    EXPECT_EQ(name->origin, (CPoint{-200, -200}));
    const auto *lateFinish = m_canvas.FindText("最迟结束时间");
    ASSERT_NE(lateFinish, nullptr);
    EXPECT_EQ(lateFinish->rect, (CRect{1700, 15537 - 1350, 3300, 15537 - 1100}));
    EXPECT_TRUE(m_canvas.HasLine({1700, 15537 - 1600}, {1700, 15537 - 1100}));
    EXPECT_NE(m_canvas.FindText("总工期"), nullptr); // the title block
    // No line may be drawn at the chart origin, so neither boxes nor connectors slipped in.
    for (const auto &line : m_canvas.Lines())
        EXPECT_NE(line.origin, kChartOrigin);
}

TEST_F(SingleCodeChart, NodeNumbersFormingACycleDrawEachWorkOnce)
{
    // The walk goes R, X, Y. Y ends at node 2, where X already has a box but Z has none, so Z is
    // placed under Y before the walk gets back to R. S starts at node 1 and becomes a root of its
    // own; its only possible successors, R and S, are placed by then.
    Fill(m_doc, {{"R", 1, 2, 0, false},
                 {"X", 2, 3, 0, false},
                 {"Y", 3, 2, 1, false},   // leads back to X
                 {"S", 1, 1, 2, false},   // its own successor
                 {"Z", 2, 7, 3, false}}); // a second work after R
    Draw();
    EXPECT_EQ(BoxNames(), (std::vector<std::string>{"R", "X", "Y", "Z", "S"}));
}

TEST_F(SingleCodeChart, ExtremeRowsAreClampedInsteadOfOverflowing)
{
    Fill(m_doc, {{"A", 1, 2, INT_MAX, false}, {"B", 2, 3, INT_MIN, false}});
    Draw();
    const auto *a = m_canvas.FindText("A");
    const auto *b = m_canvas.FindText("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Multiplying such a row by 1500 does not fit in an int, so the box centre is held at one
    // million either way and the name cell starts 500 above it.
    EXPECT_EQ(a->rect.top, 1'000'000 - 500);
    EXPECT_EQ(b->rect.top, -1'000'000 - 500);
    // Connectors between the two extremes must stay in range too, with 700 units allowed beyond
    // the limit for box edges and arrowheads.
    for (const auto &line : m_canvas.Lines()) {
        EXPECT_LE(std::abs(line.from.y), 1'000'000 + 700);
        EXPECT_LE(std::abs(line.to.y), 1'000'000 + 700);
    }
}

// The progress front line on the double-code network.
#include "core/drawing/double_code_network.h"
#include "core/drawing/progress_front_line.h"
#include "core/drawing/recording_canvas.h"
#include "core/progress/progress_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korimo;

namespace {

constexpr int kScale = 200;

// The strokes drawn with pen, joined into polylines where one begins at the end of
// the one before.
std::vector<std::vector<CPoint>> polylinesWith(const CRecordingCanvas &dc, const CPen &pen)
{
    std::vector<std::vector<CPoint>> lines;
    for (const CRecordingCanvas::Line &line : dc.Lines()) {
        if (line.pen != pen)
            continue;
        if (lines.empty() || lines.back().back() != line.from)
            lines.push_back({line.from});
        lines.back().push_back(line.to);
    }
    return lines;
}

void drawNetwork(CRecordingCanvas &dc, const CKorimoDoc &doc, const ViewSettings &settings)
{
    PageGeometry page;
    page.m_nPageWidth = 40000;
    page.m_nPageHeight = 20000;
    DrawDoubleCodeChart(dc, doc, page, settings, kScale);
}

} // namespace

// Rows after the analysis: A, C, E, F on row 0, D ends on row 1, B on row 2.
TEST(ProgressFrontLineTest, TheWorkedExampleInTheChecksColours)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    ASSERT_EQ(doc.m_works[1].m_nRow, 2);
    ASSERT_EQ(doc.m_works[3].m_nRow, 1);
    CProgressCheck first = checkAtDay(doc, 5);
    first.m_entries = {percentOf(doc, 2, 50), remainingOf(doc, 3, 2), percentOf(doc, 1, 75)};
    CProgressCheck second = checkAtDay(doc, 7); // on plan: only E, at the check date
    second.m_nColour = 0x0000FF;
    CProgressCheck hidden = checkAtDay(doc, 6);
    hidden.m_nColour = 0x00FF00;
    hidden.m_bVisible = false;
    doc.m_progressChecks = {first, second, hidden};

    CRecordingCanvas dc;
    drawNetwork(dc, doc, ViewSettings{});
    const CPen red{PenStyle::DashDot, kFrontLinePenWidth, {255, 0, 0}};
    const CPen blue{PenStyle::DashDot, kFrontLinePenWidth, {0, 0, 255}};
    // From the check date under the ruler through C (day 4, row 0), D (day 4, row 1)
    // and B (day 3, row 2) to the check date half a row below the network.
    EXPECT_EQ(polylinesWith(dc, red),
              (std::vector<std::vector<CPoint>>{
                  {{1000, -500}, {800, 0}, {800, 1000}, {600, 2000}, {1000, 2500}}}));
    EXPECT_EQ(polylinesWith(dc, blue),
              (std::vector<std::vector<CPoint>>{{{1400, -500}, {1400, 0}, {1400, 2500}}}));
    EXPECT_TRUE(polylinesWith(dc, {PenStyle::DashDot, kFrontLinePenWidth, {0, 255, 0}}).empty());
    // The check dates across the ruler band, in the checks' colours.
    EXPECT_EQ(polylinesWith(dc, {PenStyle::Solid, kCheckMarkPenWidth, {255, 0, 0}}),
              (std::vector<std::vector<CPoint>>{{{1000, -2000}, {1000, -500}}}));
    EXPECT_EQ(polylinesWith(dc, {PenStyle::Solid, kCheckMarkPenWidth, {0, 0, 255}}),
              (std::vector<std::vector<CPoint>>{{{1400, -2000}, {1400, -500}}}));
    // Drawn over the works: the last strokes of the page.
    ASSERT_GE(dc.Lines().size(), 2u);
    EXPECT_EQ(dc.Lines().back().pen, blue);

    ViewSettings hiddenLines;
    hiddenLines.m_bShowFrontLine = false;
    CRecordingCanvas without;
    drawNetwork(without, doc, hiddenLines);
    EXPECT_TRUE(polylinesWith(without, red).empty());
    EXPECT_TRUE(polylinesWith(without, {PenStyle::Solid, kCheckMarkPenWidth, {255, 0, 0}}).empty());
}

TEST(ProgressFrontLineTest, PointsOnOneRowRunLeftToRight)
{
    CKorimoDoc doc;
    makeWorkedExample(doc);
    doc.m_works[3].m_nRow = 0; // D's end node dragged up to C's row
    CProgressCheck check = checkAtDay(doc, 5);
    // C (list position 2) at 90 %: day 4.8; D (position 3) with 2 days to go: day 4.
    check.m_entries = {percentOf(doc, 2, 90), remainingOf(doc, 3, 2)};
    const auto evaluation = ProgressPoints::evaluate(doc, check);
    ASSERT_TRUE(evaluation);
    EXPECT_EQ(FrontLinePoints(doc, *evaluation, kScale),
              (std::vector<CPoint>{{1000, -500}, {800, 0}, {960, 0}, {1000, 2500}}));
}

TEST(ProgressFrontLineTest, WithoutWorksTheLineIsTheCheckDate)
{
    CKorimoDoc doc;
    doc.DeleteContents(OleDate::fromYmd({2025, 3, 3}));
    const auto evaluation = ProgressPoints::evaluate(doc, checkAtDay(doc, 3));
    ASSERT_TRUE(evaluation);
    EXPECT_EQ(FrontLinePoints(doc, *evaluation, kScale),
              (std::vector<CPoint>{{600, -500}, {600, 500}}));
}

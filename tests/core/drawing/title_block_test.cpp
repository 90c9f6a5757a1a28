/*
 * Checks the title block, the strip 1000 high along the bottom of the page, by the text and
 * rectangle of its cells. Fixture supplies a filled-in document and the default page; each test
 * changes what it needs and then draws once onto a fresh canvas. Ten columns of 1600, each with
 * two cells 500 high, are packed against the right edge, and the project name gets whatever width
 * remains on the left.
 */
#include "core/drawing/recording_canvas.h"
#include "core/drawing/title_block.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace korimo;

namespace {

constexpr CPen kBlockPen{PenStyle::Solid, 40, {128, 128, 128}};

struct Fixture
{
    CKorimoDoc doc;
    PageGeometry page = ComputePageGeometry(kDefaultPaper, ViewSettings{});

    // The fields hold different texts because the first test looks cells up by their text. The 0.6
    // is a time of day and must not change the printed date.
    Fixture()
    {
        doc.m_strProject = "综合楼";
        doc.m_strDesignUnit = "设计院";
        doc.m_strSupervisor = "监理公司";
        doc.m_strManager = "张三";
        doc.m_strDrafter = "vek";
        doc.m_strChecker = "李四";
        doc.m_strReviewer = "王五";
        doc.m_dtStart = OleDate::fromYmd({2005, 3, 1}) + 0.6;
        doc.m_nTotalDuration = 31;
    }
};

TEST(TitleBlockTest, CellsOnDefaultPage)
{
    Fixture f;
    CRecordingCanvas canvas;
    DrawTitleBlock(canvas, f.doc, f.page);

    // emplace keeps the first rectangle when a text occurs twice, so the size check on Texts below
    // is what catches extra cells.
    std::map<std::string, CRect> cellOf;
    for (const auto &text : canvas.Texts()) {
        EXPECT_EQ(text.flags, 0x25u) << text.text;
        cellOf.emplace(text.text, text.rect);
    }
    // The ten columns take 16000 of the 22388 units, which leaves 6388 for the name.
    EXPECT_EQ(cellOf.at("综合楼"), (CRect{0, 14537, 6388, 15537}));
    EXPECT_EQ(cellOf.at("监理单位"), (CRect{6388, 14537, 7988, 15037}));
    EXPECT_EQ(cellOf.at("设计单位"), (CRect{6388, 15037, 7988, 15537}));
    EXPECT_EQ(cellOf.at("监理公司"), (CRect{7988, 14537, 9588, 15037}));
    EXPECT_EQ(cellOf.at("设计院"), (CRect{7988, 15037, 9588, 15537}));
    EXPECT_EQ(cellOf.at("2005-3-1"), (CRect{11188, 14537, 12788, 15037}));
    // The start day counts as the first day, so the finish is start + duration - 1: 1 March with
    // 31 days gives 31 March.
    EXPECT_EQ(cellOf.at("2005-3-31"), (CRect{11188, 15037, 12788, 15537}));
    EXPECT_EQ(cellOf.at("31天"), (CRect{14388, 14537, 15988, 15037}));
    EXPECT_EQ(cellOf.at("张三"), (CRect{14388, 15037, 15988, 15537}));
    EXPECT_EQ(cellOf.at("制图时间"), (CRect{15988, 15037, 17588, 15537}));
    EXPECT_EQ(cellOf.at("vek"), (CRect{17588, 14537, 19188, 15037}));
    EXPECT_EQ(cellOf.at(""), (CRect{17588, 15037, 19188, 15537})); // beside 制图时间
    EXPECT_EQ(cellOf.at("校对人"), (CRect{19188, 14537, 20788, 15037}));
    EXPECT_EQ(cellOf.at("李四"), (CRect{20788, 14537, 22388, 15037}));
    EXPECT_EQ(cellOf.at("王五"), (CRect{20788, 15037, 22388, 15537}));
    // One name cell plus ten columns of two.
    EXPECT_EQ(canvas.Texts().size(), 21u);

    ASSERT_EQ(canvas.Lines().size(), 12u);
    for (const auto &line : canvas.Lines())
        EXPECT_EQ(line.pen, kBlockPen);
    EXPECT_TRUE(canvas.HasLine({0, 14537}, {22388, 14537}));
    EXPECT_TRUE(canvas.HasLine({6388, 15037}, {22388, 15037}));
    EXPECT_TRUE(canvas.HasLine({6388, 14537}, {6388, 15537}));
    EXPECT_TRUE(canvas.HasLine({20788, 14537}, {20788, 15537}));
    EXPECT_EQ(canvas.CurrentPen(), CPen{}); // previous pen back
}

TEST(TitleBlockTest, ZeroDurationAndNarrowPage)
{
    Fixture f;
    f.doc.m_nTotalDuration = 0;
    // The columns now use the full width, so the first one starts at 0. With a duration of 0 the
    // finish falls on the day before the start, 28 February.
    f.page.m_nDrawableWidth = 16000;
    CRecordingCanvas canvas;
    DrawTitleBlock(canvas, f.doc, f.page);
    EXPECT_NE(canvas.FindText("0天"), nullptr);
    EXPECT_NE(canvas.FindText("2005-2-28"), nullptr);
    EXPECT_EQ(canvas.FindText("综合楼"), nullptr); // no room for the title cell
    EXPECT_EQ(canvas.FindText("监理单位")->rect, (CRect{0, 14537, 1600, 15037}));
}

TEST(TitleBlockTest, UnreadableStartDateLeavesDateCellsEmpty)
{
    Fixture f;
    f.doc.m_dtStart = 1e300;
    f.doc.m_nTotalDuration = 2147483647;
    CRecordingCanvas canvas;
    DrawTitleBlock(canvas, f.doc, f.page);
    // Both date cells are still drawn, only without text, and the duration beside them does not
    // depend on the date.
    EXPECT_EQ(canvas.TextsIn({11188, 14537, 12788, 15537}).size(), 2u);
    for (const auto &text : canvas.TextsIn({11188, 14537, 12788, 15537}))
        EXPECT_EQ(text.text, "");
    EXPECT_NE(canvas.FindText("2147483647天"), nullptr);
}

} // namespace

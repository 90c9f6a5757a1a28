/*
 * Checks how a project is cut into printed sheets and what each sheet then shows. A test fills a
 * document, lets PlanSheets turn it into a SheetPlan, and passes that plan to drawSheets, which
 * records every sheet on its own canvas; the assertions then read the recorded lines, texts,
 * outlines, ellipses and clips. Plan and drawing must be given the same document, settings and
 * kPage. A few tests skip the plan and call the scale, capacity, thinning, ruler and curve
 * functions directly. Generated projects are analysed before they are planned, while fillRows
 * writes the dates and nodes itself.
 */
#include "core/analysis/network_analysis.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/recording_canvas.h"
#include "core/drawing/resource_curve.h"
#include "core/drawing/sheet_layout.h"
#include "core/drawing/single_code_chart.h"
#include "core/drawing/time_ruler.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace korimo;

namespace {

// Shared by every test, and the source of the literals below: 22388 is its drawable width and
// 15537 its drawable height, so another default paper changes the expected numbers. kPaper is
// computed from it and has to stay after it, because namespace-scope objects are initialised in
// order of definition.
const PageGeometry kPage = ComputePageGeometry(kDefaultPaper, ViewSettings{});

// Only the sheets across are chosen here; the number of sheets down follows from the rows of the
// document. The enums and the count are cast to the integer types the settings store.
ViewSettings multiSettings(DisplayMode mode, int wide)
{
    ViewSettings settings;
    settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
    settings.m_nPageMode = static_cast<std::int32_t>(PageMode::Multi);
    settings.m_nSheetsWide = static_cast<std::int16_t>(wide);
    return settings;
}

// A chain of works, one per row, each ten days after the previous one.
void fillRows(CKorimoDoc &doc, int rows, bool oneRow = false)
{
    // With an interval of 1 and these dates the project ends on day 10 * rows, which is where the
    // finish of 300 for 30 rows comes from.
    doc.m_nDateInterval = 1;
    doc.m_dtStart = OleDate::fromYmd({2025, 3, 3});
    for (int i = 0; i < rows; ++i) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = "W" + std::to_string(i);
        work.m_nDuration = 10;
        work.m_nEarlyStart = 10 * i;
        work.m_nEarlyFinish = 10 * i + 10;
        // Late dates equal the early ones, so no work has any float.
        work.m_nLateStart = work.m_nEarlyStart;
        work.m_nLateFinish = work.m_nEarlyFinish;
        // The end node of one work is the start node of the next: work 0 runs 1 to 2, work 1 runs
        // 2 to 3. Renumbering one side alone would break the chain.
        work.m_nStartNode = i + 1;
        work.m_nEndNode = i + 2;
        // With oneRow the works stay linked but share row 0, which makes the drawing grow sideways
        // only.
        work.m_nStartRow = oneRow ? 0 : i;
        work.m_nRow = oneRow ? 0 : i;
        // W0 has no predecessor; each later work names the one before it, and the final
        // predecessor is that same single name.
        if (i > 0) {
            work.m_strPredecessors = "W" + std::to_string(i - 1);
            work.m_strFinalPred = work.m_strPredecessors;
        }
    }
}

// The result is indexed like plan.m_sheets, so sheets[i] belongs to the sheet numbered i + 1. The
// page is fixed to kPage; a plan made for another geometry would be drawn with the wrong one.
std::vector<CRecordingCanvas> drawSheets(const CKorimoDoc &doc, const ViewSettings &settings,
                                         const SheetPlan &plan)
{
    std::vector<CRecordingCanvas> sheets(static_cast<std::size_t>(plan.Count()));
    for (int i = 0; i < plan.Count(); ++i)
        DrawSheet(sheets[static_cast<std::size_t>(i)], doc, settings, kPage, plan, i);
    return sheets;
}

// A rect in page coordinates (the canvas origin taken off).
CRect onPage(const CRect &rect, CPoint origin)
{
    // A left edge recorded at 5000 under an origin of 3000 becomes 2000 on the page.
    return {rect.left - origin.x, rect.top - origin.y, rect.right - origin.x,
            rect.bottom - origin.y};
}

// Shared edges count as inside, so a node that exactly fills the overlap strip still passes as
// whole.
bool inside(const CRect &inner, const CRect &outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The comparisons are strict: rects that only touch, such as one ending at x = 10 and one starting
// there, do not meet. Shapes that end on a cut are therefore not taken for shapes crossing it.
bool meets(const CRect &a, const CRect &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The paper in page coordinates: the page's corner is at minus the margins.
const CRect kPaper{-kPage.m_nLeftMargin, -kPage.m_nTopMargin,
                   kPage.m_nPageWidth - kPage.m_nLeftMargin,
                   kPage.m_nPageHeight - kPage.m_nTopMargin};

// Whether a text or shape is seen whole on its sheet: inside its clip and the paper.
template <typename Item> bool shownWhole(const Item &item)
{
    // Clips are compared without a shift, since they are held in page coordinates already; only
    // the item's rect needs the origin taken off. An item without a clip is limited by the paper
    // alone.
    const CRect rect = onPage(item.rect, item.origin);
    return inside(rect, kPaper) && (!item.clip || inside(rect, *item.clip));
}

} // namespace

// The page mode stays at its default here, so the plan must fall back to one sheet and DrawSheet
// must give the same lines and texts as DrawPage, in the same order.
TEST(SheetLayoutTest, SingleSheetDrawsExactlyThePage)
{
    CKorimoDoc doc;
    fillRows(doc, 30);
    for (const DisplayMode mode :
         {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
        for (const PageOutput output : {PageOutput::Screen, PageOutput::Print}) {
            ViewSettings settings;
            settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
            const SheetPlan plan = PlanSheets(doc, settings, kPage, output);
            ASSERT_EQ(plan.Count(), 1);
            EXPECT_FALSE(plan.m_bMulti);
            CRecordingCanvas page;
            CRecordingCanvas sheet;
            DrawPage(page, doc, settings, kPage, output);
            DrawSheet(sheet, doc, settings, kPage, plan, 0);
            // The sizes are asserted, not just expected, because the loops below index both
            // canvases with the same i.
            ASSERT_EQ(page.Lines().size(), sheet.Lines().size());
            ASSERT_EQ(page.Texts().size(), sheet.Texts().size());
            for (std::size_t i = 0; i < page.Lines().size(); ++i) {
                EXPECT_EQ(page.Lines()[i].from, sheet.Lines()[i].from);
                EXPECT_EQ(page.Lines()[i].to, sheet.Lines()[i].to);
            }
            for (std::size_t i = 0; i < page.Texts().size(); ++i) {
                EXPECT_EQ(page.Texts()[i].text, sheet.Texts()[i].text);
                EXPECT_EQ(page.Texts()[i].rect, sheet.Texts()[i].rect);
                // A clip on a single sheet could hide parts that DrawPage shows, even with equal
                // rects.
                EXPECT_FALSE(sheet.Texts()[i].clip);
            }
        }
    }
}

TEST(SheetLayoutTest, ScaleSpreadsOverTheSheetsWide)
{
    struct Case
    {
        const char *name;
        int caption;
        int wide;
        std::int64_t finish;
        int scale;
    };
    // Wd = 22388: each sheet's time area is Wd - caption, N sheets lose N - 1 overlaps.
    const Case cases[] = {
        {"one sheet is the print scale", 2000, 1, 95, 185},
        {"two sheets", 2000, 2, 95, (2 * 20388 - 400) / 110},
        {"three sheets", 2000, 3, 95, (3 * 20388 - 800) / 110},
        {"twenty sheets", 2000, 20, 95, (20 * 20388 - 19 * 400) / 110},
        {"more than twenty counts as twenty", 2000, 50, 95, (20 * 20388 - 19 * 400) / 110},
        {"the Gantt table is the caption", 4000, 2, 95, (2 * 18388 - 400) / 110},
        {"long project never below 1", 2000, 1, 10'000'000, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Integer division drops the rest: two sheets give (40776 - 400) / 110 = 367. The
        // ten-million-day project would divide down to 0, which is raised to 1 so that days keep a
        // width.
        EXPECT_EQ(MultiSheetScale(kPage.m_nDrawableWidth, c.caption, c.wide, c.finish), c.scale);
    }
    // Going from one page to a plan one sheet wide must not change the scale.
    EXPECT_EQ(MultiSheetScale(kPage.m_nDrawableWidth, 2000, 1, 95),
              PrintScale(kPage.m_nDrawableWidth, 95));
}

// The title block begins at 15537 - 1000 = 14537. The thirteenth network row lies at 2000 + 12 *
// 1000 = 14000 and fits, the next at 15000 does not. For the Gantt chart (14537 - 1000) / 400
// gives 33 whole rows.
TEST(SheetLayoutTest, RowCapacityOfEachDrawing)
{
    // Network rows 1000 apart from 2000 down, above the title block, names 500 high.
    EXPECT_EQ(SheetRowCapacity(DisplayMode::DoubleCode, kPage), 13);
    // Gantt rows of 400 between the 1000 of headings and the title block.
    EXPECT_EQ(SheetRowCapacity(DisplayMode::Gantt, kPage), 33);
    // Single-code boxes 1500 apart above the box key.
    EXPECT_EQ(SheetRowCapacity(DisplayMode::SingleCode, kPage), 9);
    // A page too low for any row still reports 1, because the rows are divided into sheets by this
    // number and a capacity of 0 could never use them up.
    PageGeometry tiny = kPage;
    tiny.m_nDrawableHeight = 100;
    EXPECT_EQ(SheetRowCapacity(DisplayMode::DoubleCode, tiny), 1);
}

TEST(SheetLayoutTest, NetworkSheetsCutBetweenRowsWithOverlap)
{
    CKorimoDoc doc;
    fillRows(doc, 30);
    const ViewSettings settings = multiSettings(DisplayMode::DoubleCode, 2);
    const SheetPlan plan = PlanSheets(doc, settings, kPage, PageOutput::Print);
    ASSERT_TRUE(plan.m_bMulti);
    EXPECT_EQ(plan.m_nColumns, 2);
    EXPECT_EQ(plan.m_nRows, 3); // 30 rows of 13, 13 and 4
    ASSERT_EQ(plan.Count(), 6);
    // The finish is 300: 30 works of ten days, end to end.
    EXPECT_EQ(plan.m_nScale, MultiSheetScale(kPage.m_nDrawableWidth, 2000, 2, 300));
    EXPECT_EQ(plan.m_nTimeWidth, 2 * 20388 - 400);

    // Sheets are ordered across first and then down, so both columns of a band of rows come before
    // the next band. Rows are not repeated between bands: 0 to 12, 13 to 25, 26 to 29.
    const std::int64_t firstRows[] = {0, 0, 13, 13, 26, 26};
    const std::int64_t rowCounts[] = {13, 13, 13, 13, 4, 4};
    for (int i = 0; i < plan.Count(); ++i) {
        const SheetFrame &sheet = plan.m_sheets[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(sheet.m_nNumber, i + 1);
        EXPECT_EQ(sheet.m_nColumn, i % 2);
        EXPECT_EQ(sheet.m_nRow, i / 2);
        EXPECT_EQ(sheet.m_nFirstRow, firstRows[i]);
        EXPECT_EQ(sheet.m_nRowCount, rowCounts[i]);
        // The second column starts 400 before the first one's right edge.
        EXPECT_EQ(sheet.m_nShiftX, i % 2 == 0 ? 0 : 22388 - 2000 - 400);
        // The shift is 19988, so x = 21988 on the first sheet is x = 2000 on the second, and 22388
        // is 2400. The strip between those values is printed twice, and each cut position marks
        // its inner edge. A 0 means there is no neighbour on that side.
        EXPECT_EQ(sheet.m_nCutLeft, i % 2 == 0 ? 0 : 2400);
        EXPECT_EQ(sheet.m_nCutRight, i % 2 == 0 ? 22388 - 400 : 0);
        // Later columns start their body at 2000, right of the caption, so that shifted drawing
        // cannot run into it. The first column keeps the full width from 0.
        EXPECT_EQ(sheet.m_body, (CRect{i % 2 == 0 ? 0 : 2000, 1500, 22388, 15537 - 1000}));
    }
}

TEST(SheetLayoutTest, EverySheetCarriesRulerTitleBlockAndItsNumber)
{
    CKorimoDoc doc;
    fillRows(doc, 30);
    for (const DisplayMode mode :
         {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const ViewSettings settings = multiSettings(mode, 2);
        const SheetPlan plan = PlanSheets(doc, settings, kPage, PageOutput::Print);
        // With a single sheet the loop below would not test the numbering of several sheets.
        ASSERT_GT(plan.Count(), 1);
        const std::vector<CRecordingCanvas> sheets = drawSheets(doc, settings, plan);
        for (int i = 0; i < plan.Count(); ++i) {
            const CRecordingCanvas &canvas = sheets[static_cast<std::size_t>(i)];
            const std::string label = SheetLabel(i + 1, plan.Count());
            const auto *number = canvas.FindText(label);
            // FindText gives a null pointer when the text is absent, so this has to stop the test
            // before the rect is read.
            ASSERT_NE(number, nullptr) << label;
            // Under the project name in the split title cell.
            EXPECT_EQ(number->rect, (CRect{0, 15537 - 500, 22388 - 16000, 15537}));
            EXPECT_NE(canvas.FindText("总工期"), nullptr);
            if (mode == DisplayMode::DoubleCode) {
                EXPECT_NE(canvas.FindText("工程标尺"), nullptr);
                EXPECT_NE(canvas.FindText("年.月"), nullptr);
            }
            if (mode == DisplayMode::Gantt) {
                EXPECT_NE(canvas.FindText("序号"), nullptr);
                EXPECT_NE(canvas.FindText("工作名称"), nullptr);
                EXPECT_NE(canvas.FindText("工期(天)"), nullptr);
            }
            if (mode == DisplayMode::SingleCode) {
                EXPECT_NE(canvas.FindText("最早开始时间"), nullptr);
            }
        }
    }
    EXPECT_EQ(SheetLabel(2, 7), "第 2 张 共 7 张");
}

TEST(SheetLayoutTest, CutMarksStandInTheOverlaps)
{
    CKorimoDoc doc;
    fillRows(doc, 5);
    const ViewSettings settings = multiSettings(DisplayMode::DoubleCode, 3);
    const SheetPlan plan = PlanSheets(doc, settings, kPage, PageOutput::Print);
    // Five rows fit the capacity of 13, so the three sheets lie side by side and differ only in
    // their neighbours.
    ASSERT_EQ(plan.Count(), 3);
    const std::vector<CRecordingCanvas> sheets = drawSheets(doc, settings, plan);
    // A mark counts only if both of its ticks exist, one across the top edge and one across the
    // bottom edge, each reaching 150 to either side. The outer sides of the first and last sheet
    // have no neighbour and must have none.
    const auto hasMark = [](const CRecordingCanvas &canvas, int x) {
        return canvas.HasLine({x, -150}, {x, 150}) &&
               canvas.HasLine({x, 15537 - 150}, {x, 15537 + 150});
    };
    EXPECT_FALSE(hasMark(sheets[0], 2400));
    EXPECT_TRUE(hasMark(sheets[0], 22388 - 400));
    EXPECT_TRUE(hasMark(sheets[1], 2400));
    EXPECT_TRUE(hasMark(sheets[1], 22388 - 400));
    EXPECT_TRUE(hasMark(sheets[2], 2400));
    EXPECT_FALSE(hasMark(sheets[2], 22388 - 400));
}

TEST(SheetLayoutTest, NetworkNodesAreNeverCutAndEachShowsWhole)
{
    CKorimoDoc doc;
    fillRows(doc, 30);
    const ViewSettings settings = multiSettings(DisplayMode::DoubleCode, 2);
    const SheetPlan plan = PlanSheets(doc, settings, kPage, PageOutput::Print);
    const std::vector<CRecordingCanvas> sheets = drawSheets(doc, settings, plan);
    std::set<std::string> wholeNodes;
    for (const CRecordingCanvas &canvas : sheets) {
        for (const auto &ellipse : canvas.Ellipses()) {
            // Every node must carry a clip, and the lines below dereference it.
            ASSERT_TRUE(ellipse.clip);
            const CRect rect = onPage(ellipse.rect, ellipse.origin);
            // Top and bottom cuts lie between rows: a node is in or out, never halved.
            if (meets(rect, *ellipse.clip)) {
                // Left and right are not checked, since a cut between columns may pass through a
                // node. The 400 overlap then shows it whole on the next sheet.
                EXPECT_GE(rect.top, ellipse.clip->top);
                EXPECT_LE(rect.bottom, ellipse.clip->bottom);
            }
        }
        // The set joins all sheets: a name cut on one sheet is fine as long as another shows it
        // whole. The names from fillRows are the texts starting with W.
        for (const auto &text : canvas.Texts()) {
            if (text.text.starts_with("W") && shownWhole(text))
                wholeNodes.insert(text.text);
        }
    }
    for (const CGongZuo &work : doc.m_works)
        EXPECT_TRUE(wholeNodes.count(work.m_strName)) << work.m_strName;
}

TEST(SheetLayoutTest, RulerOfALaterSheetContinuesTheAxis)
{
    CKorimoDoc doc;
    fillRows(doc, 3);
    const ViewSettings settings = multiSettings(DisplayMode::DoubleCode, 2);
    const SheetPlan plan = PlanSheets(doc, settings, kPage, PageOutput::Print);
    ASSERT_EQ(plan.Count(), 2);
    const std::vector<CRecordingCanvas> sheets = drawSheets(doc, settings, plan);
    // Day numbers of the scale row: the second sheet goes on where the first stops,
    // repeating only what lies in the overlap.
    const auto numbers = [](const CRecordingCanvas &canvas) {
        std::vector<int> found;
        for (const auto &text : canvas.Texts()) {
            // The scale row is recognised by its height band from 0 to 500, right of the caption.
            // The empty check matters, as all_of is true for an empty string and std::stoi would
            // then throw.
            if (text.rect.top == 0 && text.rect.bottom == 500 && text.rect.left >= 2000 &&
                !text.text.empty() && std::all_of(text.text.begin(), text.text.end(), ::isdigit))
                found.push_back(std::stoi(text.text));
        }
        return found;
    };
    const std::vector<int> left = numbers(sheets[0]);
    const std::vector<int> right = numbers(sheets[1]);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    // Some numbers may appear on both sheets, but the second may start at most 20 before the last
    // number of the first, and has to go further than it.
    EXPECT_GE(right.front(), left.back() - 20);
    EXPECT_GT(right.back(), left.back());
    // Every number stands inside the sheet's time area.
    for (const auto &text : sheets[1].Texts()) {
        // This is the month row, from 500 to 1000; its heading is left out because it belongs to
        // the caption, left of the time area.
        if (text.rect.top == 500 && text.rect.bottom == 1000 && text.text != "年.月") {
            EXPECT_GE(text.rect.left, 2000);
            EXPECT_LE(text.rect.right, 22388);
        }
    }
}

TEST(SheetLayoutTest, GanttSheetsNumberRowsOnAndCarryTheCurveLast)
{
    CKorimoDoc doc;
    fillRows(doc, 40);
    // In the library the 1.0f marks the resource as the one to show, whereas the 5.0f in each work
    // below is an amount that the curve spreads over days.
    doc.m_resourceLib.push_back({"R01", "混凝土工", "人", 120.0f, "人工", 1.0f});
    for (CGongZuo &work : doc.m_works)
        work.m_resources.push_back({"R01", "混凝土工", "人", 120.0f, "人工", 5.0f});
    const ViewSettings settings = multiSettings(DisplayMode::Gantt, 1);
    const SheetPlan plan = PlanSheets(doc, settings, kPage, PageOutput::Print);
    // 40 rows: 33 on the first sheet, 7 on the second with room for the curve below.
    ASSERT_EQ(plan.Count(), 2);
    EXPECT_EQ(plan.m_sheets[0].m_nRowCount, 33);
    EXPECT_EQ(plan.m_sheets[1].m_nFirstRow, 33);
    EXPECT_FALSE(plan.m_sheets[0].m_bResourceCurve);
    EXPECT_TRUE(plan.m_sheets[1].m_bResourceCurve);
    const std::vector<CRecordingCanvas> sheets = drawSheets(doc, settings, plan);
    // The second sheet's first row is number 34, at the top of its rows.
    const auto *row = sheets[1].FindText("34");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rect, (CRect{0, 0, 600, 400}));
    // W32 is row 33, the last on the first sheet. Its absence here shows that rows are not
    // repeated across the cut.
    EXPECT_EQ(sheets[1].FindText("W32"), nullptr);
    EXPECT_EQ(sheets[0].FindText("混凝土工消耗曲线"), nullptr);
    EXPECT_NE(sheets[1].FindText("混凝土工消耗曲线"), nullptr);

    // 33 rows fill the first sheet: the curve gets a sheet of its own.
    while (doc.m_works.size() > 33)
        doc.m_works.removeAt(33);
    // The earlier plan still holds the counts for 40 rows, so the shortened document has to be
    // planned again.
    const SheetPlan full = PlanSheets(doc, settings, kPage, PageOutput::Print);
    ASSERT_EQ(full.Count(), 2);
    // A sheet with no rows is valid when it carries the curve, so code walking the sheets must
    // accept a count of 0.
    EXPECT_EQ(full.m_sheets[1].m_nRowCount, 0);
    EXPECT_TRUE(full.m_sheets[1].m_bResourceCurve);
}

TEST(SheetLayoutTest, SingleCodeSheetsCutBetweenColumns)
{
    // A chain along one row: 30 columns, twelve to a sheet.
    CKorimoDoc row;
    fillRows(row, 30, true);
    const ViewSettings rowSettings = multiSettings(DisplayMode::SingleCode, 1);
    const SheetPlan rowPlan = PlanSheets(row, rowSettings, kPage, PageOutput::Print);
    // 30 columns at twelve to a sheet make 12, 12 and 6.
    EXPECT_EQ(rowPlan.m_nColumns, 3);
    EXPECT_EQ(rowPlan.m_nRows, 1);
    std::map<std::string, int> rowWhole;
    for (const CRecordingCanvas &canvas : drawSheets(row, rowSettings, rowPlan)) {
        for (const auto &frame : canvas.Outlines()) {
            if (frame.clip && meets(onPage(frame.rect, frame.origin), *frame.clip)) {
                EXPECT_TRUE(inside(onPage(frame.rect, frame.origin), *frame.clip));
            }
        }
        for (const auto &text : canvas.Texts()) {
            if (text.text.starts_with("W") && shownWhole(text))
                ++rowWhole[text.text];
        }
    }
    for (const CGongZuo &work : row.m_works)
        EXPECT_EQ(rowWhole[work.m_strName], 1) << work.m_strName;

    CKorimoDoc doc;
    fillRows(doc, 30); // a chain: column i, row i
    const ViewSettings settings = multiSettings(DisplayMode::SingleCode, 1);
    const SheetPlan plan = PlanSheets(doc, settings, kPage, PageOutput::Print);
    // (22388 - 100 - 1200) / 1800 + 1 = 12 columns and 9 rows a sheet.
    EXPECT_EQ(plan.m_nColumns, 3);
    // 30 rows at nine to a sheet need four bands, the last with three rows.
    EXPECT_EQ(plan.m_nRows, 4);
    // The chain steps down and right: of the 3 x 4 grid only the sheets it passes
    // through are kept, numbered on, each shifted by its column.
    std::vector<std::pair<int, int>> cells;
    for (const SheetFrame &sheet : plan.m_sheets) {
        cells.emplace_back(sheet.m_nColumn, sheet.m_nRow);
        // The shift follows the grid column, not the sheet number: column 1 is always 21600,
        // however many empty cells were dropped before it.
        EXPECT_EQ(sheet.m_nShiftX, sheet.m_nColumn * 12 * 1800);
        // The cell is added first, so size() already counts this sheet and numbers run from 1
        // without gaps.
        EXPECT_EQ(sheet.m_nNumber, static_cast<int>(cells.size()));
    }
    // Work i falls into column i / 12 and row i / 9. Works 0 to 8 give (0, 0), 9 to 11 (0, 1), 12
    // to 17 (1, 1), 18 to 23 (1, 2), 24 to 26 (2, 2) and 27 to 29 (2, 3).
    EXPECT_EQ(cells,
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}}));
    const SheetTiling tiling{{1000, 700}, 10};
    // The total covers the full grid, dropped cells included, with gaps only between tiles: two
    // across and three down.
    EXPECT_EQ(tiling.Total(plan), (PixelSize{3 * 1000 + 20, 4 * 700 + 30}));
    // The result is an index into m_sheets, not a sheet number: cell (1, 1) is the third sheet
    // kept, hence 2. Origin below maps that index back to the tile's corner.
    EXPECT_EQ(tiling.SheetAt(plan, 1010 + 5, 710 + 5), 2); // column 1, row 1
    EXPECT_EQ(tiling.SheetAt(plan, 2020 + 5, 5), -1);      // column 2, row 0: no sheet
    EXPECT_EQ(tiling.SheetAt(plan, 1005, 5), -1);          // in a gap
    EXPECT_EQ(tiling.Origin(plan, 2), (PixelSize{1010, 710}));
    const std::vector<CRecordingCanvas> sheets = drawSheets(doc, settings, plan);
    std::map<std::string, int> whole;
    for (const CRecordingCanvas &canvas : sheets) {
        for (const auto &frame : canvas.Outlines()) {
            // No box is cut by a sheet edge.
            if (frame.clip && meets(onPage(frame.rect, frame.origin), *frame.clip)) {
                EXPECT_TRUE(inside(onPage(frame.rect, frame.origin), *frame.clip));
            }
        }
        for (const auto &text : canvas.Texts()) {
            if (text.text.starts_with("W") && shownWhole(text))
                ++whole[text.text];
        }
    }
    // Exactly one, as single-code sheets have no overlap. A name never seen reads as 0 from the
    // map and fails as well.
    for (const CGongZuo &work : doc.m_works)
        EXPECT_EQ(whole[work.m_strName], 1) << work.m_strName;
}

// The factor is the first of 1, 2, 5, 10, 20, 50 and so on whose product with the step reaches the
// width. Step 63 needs 5, since 2 * 63 = 126 is too narrow and 5 * 63 = 315 is enough; an exact
// 280 needs no thinning. No multiple of step 0 would ever reach the width, so it gives 1.
TEST(SheetLayoutTest, ThinningSteps)
{
    struct Case
    {
        long long step;
        long long width;
        long long every;
    };
    const Case ticks[] = {{400, 280, 1}, {280, 280, 1}, {200, 280, 2}, {63, 280, 5},
                          {30, 280, 10}, {10, 280, 50}, {1, 280, 500}, {0, 280, 1}};
    for (const Case &c : ticks)
        EXPECT_EQ(TickThinning(c.step, c.width), c.every) << c.step;
    EXPECT_EQ(ValueLabelThinning(300, 220), 1);
    EXPECT_EQ(ValueLabelThinning(150, 220), 2);
    EXPECT_EQ(ValueLabelThinning(50, 220), 5);
    EXPECT_EQ(ValueLabelThinning(12, 220), 20);
}

TEST(SheetLayoutTest, DayRowThinsWhenLabelsWouldOverlap)
{
    CKorimoDoc doc;
    fillRows(doc, 1);
    const PageGeometry page = kPage;
    // Step 63: a two-digit day is 240 wide in the recording font, 280 with the gap,
    // so only every 5th tick gets a cell and a rule, each five steps wide.
    CRecordingCanvas canvas;
    // The ruler is drawn on its own, and how far it thins depends on text widths, so the font has
    // to be selected before the call.
    canvas.SelectFont(DrawingFont());
    DrawTimeRuler(canvas, doc, page, 63);
    int cells = 0;
    for (const auto &text : canvas.Texts()) {
        if (text.rect.top == 1000 && text.rect.bottom == 1500 && text.text != "日") {
            ++cells;
            EXPECT_EQ(text.rect.Width(), 5 * 63);
            EXPECT_EQ((text.rect.right - 2000) % (5 * 63), 0);
        }
    }
    // Guards against a filter that matches nothing, which would let the checks in the loop pass
    // unseen.
    EXPECT_GT(cells, 10);
    // Numbers of the scale row stay apart too: each is at least its width from the next.
    std::vector<CRect> numbers;
    for (const auto &text : canvas.Texts()) {
        if (text.rect.top == 0 && text.rect.left > 2000)
            numbers.push_back(text.rect);
    }
    // Neighbours are compared in the order they were recorded, so this relies on the ruler being
    // drawn from left to right.
    for (std::size_t i = 1; i < numbers.size(); ++i)
        EXPECT_GE(numbers[i].left, numbers[i - 1].right);
}

TEST(SheetLayoutTest, CurveValueLabelsNeverOverlap)
{
    // Many rows leave a low band: the labels 0.1 x peak apart would pile up.
    CKorimoDoc doc;
    fillRows(doc, 25);
    doc.m_resourceLib.push_back({"R01", "混凝土工", "人", 120.0f, "人工", 1.0f});
    doc.m_works[0].m_resources.push_back({"R01", "混凝土工", "人", 120.0f, "人工", 10.0f});
    CRecordingCanvas canvas;
    canvas.SelectFont(DrawingFont());
    DrawResourceCurve(canvas, doc, {400, 1, 30, 25, 15537});
    std::vector<CRect> labels;
    for (const auto &text : canvas.Texts()) {
        // The value labels are recognised by their column, from x = 2000 to 3950.
        if (text.rect.left == 2000 && text.rect.right == 3950)
            labels.push_back(text.rect);
    }
    ASSERT_GE(labels.size(), 2u);
    for (std::size_t i = 1; i < labels.size(); ++i) {
        // Centres are compared by absolute distance, so it does not matter whether the labels are
        // drawn upwards or downwards. The 220 is the height passed to ValueLabelThinning above.
        const int gap = std::abs((labels[i].top + labels[i].bottom) / 2 -
                                 (labels[i - 1].top + labels[i - 1].bottom) / 2);
        EXPECT_GE(gap, 220);
    }
}

TEST(SheetLayoutTest, AllPredecessorsOptionLinksEveryResolvedPredecessor)
{
    CKorimoDoc doc;
    const auto add = [&](const char *name, const char *preds, const char *finalPred) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = name;
        work.m_strPredecessors = preds;
        work.m_strFinalPred = finalPred;
        work.m_nDuration = 1;
    };
    add("A", "", "");
    add("B", "", "");
    add("C", "A,B,X", "A"); // X names no work
    AnalyseNetwork(doc);
    ViewSettings settings;
    settings.m_nDisplayMode = static_cast<std::int32_t>(DisplayMode::SingleCode);
    // Lines are matched by the whole pen, so style, width and colour must all agree with what the
    // extra connectors use.
    const CPen dotted{PenStyle::Dot, 0, kBlack};
    CRecordingCanvas plain;
    DrawPage(plain, doc, settings, kPage, PageOutput::Screen);
    // C is linked to A, its final predecessor, without a dotted line; this baseline ties every
    // dotted line found later to the option.
    EXPECT_TRUE(plain.LinesWithPen(dotted).empty());

    settings.m_bShowAllPredecessors = true;
    CRecordingCanvas all;
    DrawPage(all, doc, settings, kPage, PageOutput::Screen);
    // One more connector, from B's box to C's, dotted: a shaft or two and a head.
    const auto lines = all.LinesWithPen(dotted);
    EXPECT_GE(lines.size(), 3u);
    EXPECT_LE(lines.size(), 4u);
    // The totals differ by the dotted lines alone, so the option adds B's connector and leaves the
    // number of other lines as it was. The unknown X adds none.
    EXPECT_EQ(all.Lines().size(), plain.Lines().size() + lines.size());
}

TEST(SheetLayoutTest, GeneratedProjectShowsEveryWorkWholeOnSomeSheet)
{
    CKorimoDoc doc;
    GenerateProject(doc, 300, 1);
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
    for (const DisplayMode mode :
         {DisplayMode::DoubleCode, DisplayMode::SingleCode, DisplayMode::Gantt}) {
        for (const int wide : {1, 3}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " wide " + std::to_string(wide));
            const ViewSettings settings = multiSettings(mode, wide);
            const SheetPlan plan = PlanSheets(doc, settings, kPage, PageOutput::Print);
            EXPECT_GT(plan.Count(), 1);
            std::set<std::string> shown;
            std::set<std::string> nodes; // numbers in whole node circles
            for (const CRecordingCanvas &canvas : drawSheets(doc, settings, plan)) {
                for (const auto &text : canvas.Texts()) {
                    if (!shownWhole(text))
                        continue;
                    shown.insert(text.text);
                    // Node numbers are told from other texts by the 400 by 400 square of their
                    // circle. A plain number elsewhere, such as a day, must not stand in for a
                    // node.
                    if (text.rect.Width() == 400 && text.rect.Height() == 400)
                        nodes.insert(text.text);
                }
            }
            for (const CGongZuo &work : doc.m_works) {
                if (mode != DisplayMode::DoubleCode) {
                    // Boxes and table rows are never cut: every name is whole somewhere.
                    EXPECT_TRUE(shown.count(work.m_strName)) << work.m_strName;
                    continue;
                }
                // Every end node whole on some sheet; on one sheet wide every name that
                // has a cell (a zero-duration arrow has none), as rows are never cut.
                EXPECT_TRUE(nodes.count(std::to_string(work.m_nEndNode))) << work.m_strName;
                // With three sheets across, a cut between columns may pass through a name cell
                // wider than the 400 overlap, so names are only required at a width of one.
                if (wide == 1 && work.m_nEarlyFinish > work.m_nEarlyStart) {
                    EXPECT_TRUE(shown.count(work.m_strName)) << work.m_strName;
                }
            }
        }
    }
}

// The indexes the drawings find their works by: the box tree, the area canvas, and
// drawings with a kept index against fresh ones.
#include "core/analysis/network_analysis.h"
#include "core/drawing/area_canvas.h"
#include "core/drawing/box_tree.h"
#include "core/drawing/drawing_index.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/recording_canvas.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace korimo;

namespace {

// Edges count as part of both boxes, so boxes that only touch do meet, and so do boxes of zero
// width or height. This is the reference that both search methods are measured against.
bool overlaps(const CIndexBox &box, const CIndexBox &area)
{
    return box.right >= area.left && box.left <= area.right && box.bottom >= area.top &&
           box.top <= area.bottom;
}

// Small boxes, long thin runs across most of the plane and repeats of one box, as
// works far apart, long arrows from one start node and works stacked on one spot.
std::vector<CIndexBox> mixedBoxes(std::size_t count, std::uint32_t seed)
{
    // A fixed seed repeats the same boxes on every run. The distributions are not specified bit
    // for bit by the standard, so another standard library may give other boxes; the tests
    // therefore work out what they expect instead of storing it.
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> at(-50000, 50000);
    // Both bounds are included, so a size of 0 does occur and gives boxes without width or height.
    std::uniform_int_distribution<std::int32_t> size(0, 400);
    std::vector<CIndexBox> boxes;
    for (std::size_t i = 0; i < count; ++i) {
        // Both numbers are drawn for each box, even for the repeated one that does not use them,
        // so they have to stay ahead of the switch to keep the sequence as it is.
        const std::int32_t x = at(random);
        const std::int32_t y = at(random);
        // The kinds alternate by position, so even a list of 15 holds three tall runs, three wide
        // runs, three repeats and six small boxes.
        switch (i % 5) {
        case 0: // a tall run from the top
            // y is never below -50000, so top stays at or above bottom; the wide run relies on the
            // same bound for its left edge.
            boxes.push_back({x, -50000, x + size(random), y});
            break;
        case 1: // a wide run
            boxes.push_back({-50000, y, x, y + size(random)});
            break;
        case 2: // the same spot again and again
            boxes.push_back({0, 0, 200, 200});
            break;
        // The remainders 3 and 4 both come here, so two fifths of the list are small boxes. Braces
        // evaluate from left to right, which fixes which random number becomes the width.
        default:
            boxes.push_back({x, y, x + size(random), y + size(random)});
        }
    }
    return boxes;
}

TEST(BoxTreeTest, QueryFindsExactlyTheBoxesMeetingTheAreaInListOrder)
{
    // The count is also the seed, so each length has boxes of its own. Zero checks that an empty
    // tree can be built and queried.
    for (const std::size_t count : {0u, 1u, 15u, 16u, 17u, 300u, 5000u}) {
        const std::vector<CIndexBox> boxes = mixedBoxes(count, static_cast<std::uint32_t>(count));
        // The third area takes in half the plane, the fourth is a line without width, and the last
        // reaches past the range the corners are drawn from. The inverted fifth one still meets
        // the repeated box by the comparisons in overlaps, as 200 >= 5 and 0 <= 4.
        const std::vector<CIndexBox> areas{{-100, -100, 100, 100},
                                           {1000, 2000, 1600, 2400},
                                           {-60000, -60000, 60000, 0},
                                           {30000, -40000, 30000, 50000},
                                           {5, 5, 4, 4}, // empty
                                           {49900, 49900, 60000, 60000}};
        // Both ways of searching must give the same answer, so a caller can switch between them
        // without a change in drawing order.
        for (const BoxSearch search : {BoxSearch::Scan, BoxSearch::Tree}) {
            const CBoxTree tree(boxes, search);
            ASSERT_EQ(tree.Size(), boxes.size());
            for (const CIndexBox &area : areas) {
                SCOPED_TRACE(std::to_string(count) + " boxes, area " + std::to_string(area.left) +
                             "," + std::to_string(area.top));
                // Built by testing each box in turn, which leaves the indexes in ascending order;
                // the query has to match that order too, not just the set.
                std::vector<std::uint32_t> expected;
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    if (overlaps(boxes[i], area))
                        expected.push_back(static_cast<std::uint32_t>(i));
                }
                // The marker lies above any real index, the largest being 4999. If a query cleared
                // the vector first, the erase below would take away a real result and the
                // comparison would fail.
                std::vector<std::uint32_t> found{999999}; // results are appended
                // The query gets a test instead of an area. overlaps can only go from false to
                // true as a box grows, so a box around several others never fails it while one of
                // them passes.
                tree.Query([&](const CIndexBox &box) { return overlaps(box, area); }, found);
                found.erase(found.begin());
                EXPECT_EQ(found, expected);
            }
        }
    }
}

TEST(AreaCanvasTest, PassesOnOnlyWhatCanMeetTheAreaAndKeepsThePenPosition)
{
    CRecordingCanvas inner;
    CAreaCanvas dc(inner, CRect{0, 0, 1000, 1000});
    // One unit past the reach beyond the right and bottom edges at 1000. Its negative lies further
    // out still, as the left edge is at 0.
    const int far = 1000 + CAreaCanvas::kReach + 1;
    dc.MoveTo(-5000, 500);
    // Dropping the stroke must still move the pen: the next one has to start at -far, not at
    // -5000, and the first recorded line checks exactly that.
    dc.LineTo(-far, 500);  // wholly left: dropped
    dc.LineTo(500, 500);   // from the dropped stroke's end into the area
    // A stroke that crosses the edge is passed on whole, not cut at 1000, so its recorded end is
    // still 9000.
    dc.LineTo(500, 9000);  // leaves the area: kept
    dc.LineTo(9000, 9000); // wholly below: dropped
    dc.Ellipse({far, 0, far + 400, 400});
    // Reaches 300 past the area and keeps its full rectangle, since shapes are either passed on
    // unchanged or dropped.
    dc.Ellipse({900, 900, 1300, 1300});
    dc.DrawText("外", {0, far, 1000, far + 300}, kTextCell);
    dc.DrawText("内", {0, 800, 1000, 1100}, kTextCell);
    dc.FillSolidRect({-far - 500, 0, -far, 100}, kBlack);
    dc.SetPixel(far * 3, 0, kBlack); // pixels always go on
    // These size checks stop the test, because the entries are read by index right after them.
    ASSERT_EQ(inner.Lines().size(), 2u);
    EXPECT_EQ(inner.Lines()[0].from, (CPoint{-far, 500}));
    EXPECT_EQ(inner.Lines()[0].to, (CPoint{500, 500}));
    EXPECT_EQ(inner.Lines()[1].to, (CPoint{500, 9000}));
    ASSERT_EQ(inner.Ellipses().size(), 1u);
    EXPECT_EQ(inner.Ellipses()[0].rect, (CRect{900, 900, 1300, 1300}));
    ASSERT_EQ(inner.Texts().size(), 1u);
    EXPECT_EQ(inner.Texts()[0].text, "内");
    EXPECT_TRUE(inner.Fills().empty());
    EXPECT_EQ(inner.Pixels().size(), 1u);
}

TEST(AreaCanvasTest, TheAreaStaysOnThePageWhenTheOriginMoves)
{
    CRecordingCanvas inner;
    CAreaCanvas dc(inner, CRect{0, 0, 1000, 1000});
    const CRect shown{100, 100, 200, 200};
    // The origin has to be saved here so that Restore brings back the old one for the area test as
    // well as for the canvas behind it.
    dc.Save();
    // x 5000 now falls on page x 0, so the rectangle at 100 to 200 lands at -4900 to -4800, while
    // 5100 to 5200 lands inside the area.
    dc.SetWindowOrg({5000, 0}); // the same page spot is now at x + 5000
    dc.Ellipse(shown);          // on the page left of the area: dropped
    dc.Ellipse({5100, 100, 5200, 200});
    dc.Restore();
    dc.Ellipse(shown);
    ASSERT_EQ(inner.Ellipses().size(), 2u);
    // The rectangle arrives with the caller's coordinates; the shift by the origin serves only to
    // decide whether to pass it on.
    EXPECT_EQ(inner.Ellipses()[0].rect, (CRect{5100, 100, 5200, 200}));
    EXPECT_EQ(inner.Ellipses()[1].rect, shown);
    // Without an area everything goes on.
    CRecordingCanvas all;
    CAreaCanvas open(all, std::nullopt);
    open.Ellipse({-900000, -900000, -899000, -899000});
    EXPECT_EQ(all.Ellipses().size(), 1u);
}

// Every call of a recording with every value it carries, in drawing order.
std::vector<std::string> everyCall(const CRecordingCanvas &dc)
{
    using Kind = CRecordingCanvas::Kind;
    const auto rect = [](std::ostringstream &out, const CRect &r) {
        out << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ' ';
    };
    const auto point = [](std::ostringstream &out, CPoint p) { out << p.x << ',' << p.y << ' '; };
    std::vector<std::string> calls;
    // An entry holds a kind and an index into that kind's own list. Walking the entries brings the
    // separate lists back into one sequence, so a change in stacking order between, say, a fill
    // and a text is noticed.
    for (const CRecordingCanvas::Entry &entry : dc.Order()) {
        std::ostringstream out;
        switch (entry.kind) {
        case Kind::Line: {
            const auto &line = dc.Lines()[entry.index];
            out << "line ";
            point(out, line.from);
            point(out, line.to);
            point(out, line.origin);
            // The conversions to int make the stream write numbers; a byte-sized color component
            // would otherwise come out as a character.
            out << line.pen.width << ' ' << static_cast<int>(line.pen.style) << ' '
                << int{line.pen.color.r};
            break;
        }
        case Kind::Outline:
        case Kind::Ellipse: {
            const auto &shape = entry.kind == Kind::Outline ? dc.Outlines()[entry.index]
                                                            : dc.Ellipses()[entry.index];
            out << (entry.kind == Kind::Outline ? "outline " : "ellipse ");
            rect(out, shape.rect);
            point(out, shape.origin);
            // Written only when a clip is set, so a clipped shape and an unclipped one give
            // different strings even if all else is equal.
            if (shape.clip)
                rect(out, *shape.clip);
            break;
        }
        case Kind::Text: {
            const auto &text = dc.Texts()[entry.index];
            out << "text " << text.text << ' ' << text.flags << ' ' << int{text.color.g} << ' ';
            rect(out, text.rect);
            point(out, text.origin);
            if (text.clip)
                rect(out, *text.clip);
            break;
        }
        case Kind::Fill: {
            const auto &fill = dc.Fills()[entry.index];
            out << "fill ";
            rect(out, fill.rect);
            point(out, fill.origin);
            break;
        }
        case Kind::Pixel: {
            const auto &pixel = dc.Pixels()[entry.index];
            out << "pixel ";
            point(out, pixel.at);
            point(out, pixel.origin);
            break;
        }
        // Moves of the origin are calls as well, so two drawings that place shapes alike but move
        // the origin differently do not compare equal.
        case Kind::Origin:
            out << "origin ";
            point(out, dc.Origins()[entry.index]);
            break;
        }
        calls.push_back(out.str());
    }
    return calls;
}

// Each call records on a new canvas and computes the page again, so the index is the one thing
// that can carry over between two drawings. With a null index the drawing works without a kept
// one.
std::vector<std::string> drawn(const CKorimoDoc &doc, const ViewSettings &settings,
                               const std::optional<CRect> &area, CDrawingIndex *index)
{
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, settings);
    CRecordingCanvas dc;
    if (area)
        dc.SetVisibleArea(*area);
    DrawPage(dc, doc, settings, page, PageOutput::Screen, index);
    return everyCall(dc);
}

// Turns on the optional parts so that more of the drawing is compared. The mode is converted
// because the settings store it as a plain integer.
ViewSettings everythingShown(DisplayMode mode)
{
    ViewSettings settings;
    settings.m_nDisplayMode = static_cast<std::int32_t>(mode);
    settings.m_bShowFloats = true;
    settings.m_bWavyFreeFloat = true;
    settings.m_bShowAllPredecessors = true;
    return settings;
}

// The view keeps one index across paints of many windows; each paint must draw what a
// drawing that makes its own index draws.
TEST(DrawingIndexTest, AKeptIndexDrawsWhatAFreshOneDraws)
{
    CKorimoDoc doc;
    GenerateProject(doc, 800, 5);
    AnalyseNetwork(doc);
    const PageGeometry page = ComputePageGeometry(kDefaultPaper, ViewSettings{});
    const int w = page.m_nPageWidth;
    const int h = page.m_nPageHeight;
    // No area, the whole page, a block inside it, a strip 200 high and a strip 300 wide at the
    // right edge. The first entry draws everything, so the windows after it use an index that has
    // already served a full drawing.
    const std::vector<std::optional<CRect>> areas{
        std::nullopt, CRect{0, 0, w, h}, CRect{w / 3, h / 3, w / 2, h / 2},
        CRect{0, h / 2, w, h / 2 + 200}, CRect{w - 300, 0, w, h}};
    for (const DisplayMode mode : {DisplayMode::DoubleCode, DisplayMode::SingleCode}) {
        const ViewSettings settings = everythingShown(mode);
        // Declared outside the area loop on purpose: an index made per area would be as new as the
        // one it is compared with. Each mode starts with its own.
        CDrawingIndex kept(BoxSearch::Tree);
        for (std::size_t a = 0; a < areas.size(); ++a) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + " area " +
                         std::to_string(a));
            const std::vector<std::string> fresh = drawn(doc, settings, areas[a], nullptr);
            EXPECT_EQ(drawn(doc, settings, areas[a], &kept), fresh);
            // Two empty recordings would also be equal, so this makes sure that something was
            // drawn.
            ASSERT_FALSE(fresh.empty());
        }
    }
}

// An index made for other works is never trusted: a document of another number of
// works, or another document, gets an index of its own.
TEST(DrawingIndexTest, AnIndexOfOtherWorksIsMadeAnew)
{
    CKorimoDoc first;
    GenerateProject(first, 300, 2);
    AnalyseNetwork(first);
    CKorimoDoc second;
    // The same number is asked for as in the first project, so a changed count alone cannot give
    // the difference away.
    GenerateProject(second, 300, 3);
    AnalyseNetwork(second);
    for (const DisplayMode mode : {DisplayMode::DoubleCode, DisplayMode::SingleCode}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const ViewSettings settings = everythingShown(mode);
        CDrawingIndex kept(BoxSearch::Tree);
        // The result is not needed; the call is there to leave the index filled for the first
        // document.
        drawn(first, settings, std::nullopt, &kept);
        EXPECT_EQ(drawn(second, settings, std::nullopt, &kept),
                  drawn(second, settings, std::nullopt, nullptr));
        // Works added to the document the index was made for.
        CKorimoDoc grown;
        // Built anew for each mode, since the work added below would otherwise still be there in
        // the second round.
        GenerateProject(grown, 300, 2);
        AnalyseNetwork(grown);
        drawn(grown, settings, std::nullopt, &kept);
        // The document stays the same object and only its list grows, so its identity alone does
        // not show that the index is out of date.
        CGongZuo &added = grown.m_works.append();
        added.m_strName = "新工作";
        added.m_strPredecessors = grown.m_works[5].m_strName + "," + grown.m_works[9].m_strName;
        // The numbers are set by hand because the network is not analysed again after the work is
        // added.
        added.m_nStartNode = 1;
        added.m_nEndNode = 99999;
        added.m_nEarlyFinish = 3;
        added.m_nRow = 2;
        EXPECT_EQ(drawn(grown, settings, std::nullopt, &kept),
                  drawn(grown, settings, std::nullopt, nullptr));
    }
}

} // namespace

/*
 * Draws a page holding a single critical work into a recording canvas and inspects what was
 * recorded. DrawPage is given the document, settings, page geometry and output kind; the output
 * kind selects the time scale and the display mode selects the chart inside the frame. The tests
 * also check that the canvas comes back in the state it was handed over.
 */
#include "core/drawing/double_code_network.h"
#include "core/drawing/page_drawing.h"
#include "core/drawing/recording_canvas.h"
#include "core/model/korimo_doc.h"

#include <gtest/gtest.h>

using namespace korimo;

namespace {

struct Page
{
    CKorimoDoc doc;
    ViewSettings settings;
    PageGeometry page = ComputePageGeometry(kDefaultPaper, ViewSettings{});

    Page()
    {
        doc.m_nDateInterval = 1;
        CGongZuo &work = doc.m_works.append();
        work.m_strName = "A";
        // The finish on day 95 determines the print scale, and the critical flag lets the arrow be
        // found by its pen.
        work.m_nEarlyFinish = 95;
        work.m_nStartNode = 1;
        work.m_nEndNode = 2;
        work.m_bCritical = 1;
    }
};

TEST(PageDrawingTest, FrameFontAndStateRestored)
{
    Page p;
    // A window origin other than zero shows that the old value is restored, not merely reset.
    CRecordingCanvas canvas{CPoint{7, 7}};
    DrawPage(canvas, p.doc, p.settings, p.page, PageOutput::Screen);
    ASSERT_GE(canvas.Lines().size(), 4u);
    const auto &first = canvas.Lines()[0];
    EXPECT_EQ(first.from, (CPoint{0, 0}));
    EXPECT_EQ(first.to, (CPoint{22388, 0}));
    EXPECT_EQ(first.origin, (CPoint{-200, -200}));
    EXPECT_TRUE(canvas.HasLine({0, 15537}, {0, 0}));
    EXPECT_EQ(canvas.Texts().front().font, (CFont{"宋体", 220, 120, 500}));
    EXPECT_EQ(canvas.GetWindowOrg(), (CPoint{7, 7}));
    EXPECT_EQ(canvas.CurrentFont(), CFont{});
    EXPECT_EQ(canvas.SavedDepth(), 0u);
}

TEST(PageDrawingTest, ScaleFollowsOutput)
{
    Page p;
    EXPECT_EQ(ChooseScale(p.doc, p.page, PageOutput::Screen), 400);
    EXPECT_EQ(ChooseScale(p.doc, p.page, PageOutput::Print), 185);
    // Without works the print scale equals that for a last finish on day 0.
    p.doc.m_works.clear();
    EXPECT_EQ(ChooseScale(p.doc, p.page, PageOutput::Print), 1019);

    // The print scale reaches the drawing: the critical arrow ends at 185 x 95.
    Page q;
    // A fresh page is needed because the works of p were just cleared. The arrow ends at 185 x 95
    // = 17575, inside the frame width of 22388.
    CRecordingCanvas canvas;
    DrawPage(canvas, q.doc, q.settings, q.page, PageOutput::Print);
    const auto red = canvas.LinesWithPen(kCriticalArrowPen);
    ASSERT_FALSE(red.empty());
    EXPECT_EQ(red.front().to, (CPoint{185 * 95, 0}));
}

TEST(PageDrawingTest, DisplayModeChoosesTheDrawing)
{
    struct Case
    {
        std::int32_t mode;
        const char *marker; // a text only that drawing writes
    };
    const Case cases[] = {{1, "工程标尺"}, {2, "最早开始时间"}, {3, "序号"}};
    for (const Case &c : cases) {
        Page p;
        p.settings.m_nDisplayMode = c.mode;
        CRecordingCanvas canvas;
        DrawPage(canvas, p.doc, p.settings, p.page, PageOutput::Screen);
        // Checks both directions: the chosen chart writes its own marker, and the markers of the
        // other two modes are absent.
        for (const Case &other : cases)
            EXPECT_EQ(canvas.FindText(other.marker) != nullptr, other.mode == c.mode)
                << c.mode << other.marker;
    }
    Page unknown;
    unknown.settings.m_nDisplayMode = 9;
    CRecordingCanvas canvas;
    DrawPage(canvas, unknown.doc, unknown.settings, unknown.page, PageOutput::Screen);
    // An unknown mode still draws the four frame lines, but no chart and no text.
    EXPECT_EQ(canvas.Lines().size(), 4u);
    EXPECT_TRUE(canvas.Texts().empty());
}

} // namespace

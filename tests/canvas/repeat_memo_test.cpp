#include "core/drawing/network_metrics.h"
#include "core/drawing/page_drawing.h"
#include "gui/canvas/qt_canvas.h"
#include "gui/canvas/repeat_memo.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace korimo;

namespace {

QImage blank(QImage::Format format = QImage::Format_RGB32)
{
    QImage image(120, 90, format);
    image.fill(QColor(250, 240, 200));
    return image;
}

// What a call within the region draws: a filled rectangle.
void drawBox(QPainter &painter)
{
    painter.fillRect(QRect(20, 20, 10, 10), QColor(0, 0, 200));
}

TEST(RepeatMemoTest, PutsBackACallOnlyOverThePixelsItWasDrawnOn)
{
    QImage image = blank();
    QPainter painter(&image);
    CRepeatMemo memo(painter);
    ASSERT_TRUE(memo.Enabled());
    const QRect region(15, 15, 20, 20);
    const auto call = [&](std::string_view key) {
        if (memo.Begin(key, region))
            return true;
        drawBox(painter);
        memo.End();
        return false;
    };
    // Drawn, until the eighth time, which is recorded.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(call("box")) << i;
    EXPECT_TRUE(call("box")); // the same pixels as before the recorded call
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(call("other")) << i;
    EXPECT_TRUE(call("other"));

    // Something else drew inside the region: drawn again and recorded anew.
    painter.fillRect(QRect(16, 16, 3, 3), Qt::red);
    EXPECT_FALSE(call("box"));
    painter.fillRect(QRect(16, 16, 3, 3), Qt::red);
    EXPECT_TRUE(call("box"));
    EXPECT_EQ(image.pixel(17, 17), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(25, 25), qRgb(0, 0, 200));
}

TEST(RepeatMemoTest, ARegionThatKeepsChangingIsDrawnUntilItSettles)
{
    QImage image = blank();
    QPainter painter(&image);
    CRepeatMemo memo(painter);
    const QRect region(15, 15, 20, 20);
    const auto call = [&] {
        if (memo.Begin("box", region))
            return true;
        drawBox(painter);
        memo.End();
        return false;
    };
    for (int i = 0; i < 100; ++i) {
        painter.fillRect(QRect(17, 17, 2, 2), QColor(i, 0, 0)); // new pixels every time
        EXPECT_FALSE(call()) << i;
        EXPECT_EQ(image.pixel(17, 17), qRgb(i, 0, 0));
        EXPECT_EQ(image.pixel(25, 25), qRgb(0, 0, 200));
    }
    int drawnAfterSettling = 0;
    while (!call() && drawnAfterSettling < 1000)
        ++drawnAfterSettling;
    EXPECT_LE(drawnAfterSettling, 258); // the longest pause, then one recorded call
}

TEST(RepeatMemoTest, ACallReachingItsMarginIsAlwaysDrawn)
{
    QImage image = blank();
    QPainter painter(&image);
    CRepeatMemo memo(painter);
    const QRect region(19, 19, 12, 12); // the box covers the 2-pixel frame
    int drawn = 0;
    for (int i = 0; i < 12; ++i) {
        painter.fillRect(region, QColor(250, 240, 200)); // the same pixels before every call
        if (memo.Begin("box", region))
            continue;
        drawBox(painter);
        memo.End();
        ++drawn;
    }
    EXPECT_EQ(drawn, 12);
}

// A filled circle, as a node is drawn: aliased and opaque.
void drawDisc(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(18, 18, 14, 14));
    painter.restore();
}

// What a call of its own shape leaves does not depend on the pixels it covers nor on
// those it leaves alone: a number inside the circle that changes every time and lines
// of changing colours beside it do not stop it from being put back, and the pixels put
// back are those a drawing would give.
TEST(RepeatMemoTest, AShapeIsPutBackOverWhateverItCoversOrLeaves)
{
    QImage image = blank();
    QImage drawn = blank();
    QPainter painter(&image);
    QPainter reference(&drawn);
    CRepeatMemo memo(painter);
    const QRect region(11, 11, 28, 28);
    int putBack = 0;
    for (int i = 0; i < 400; ++i) {
        for (QPainter *p : {&painter, &reference}) {
            // Under the circle: a mark that differs every time.
            p->fillRect(QRect(21 + i % 7, 22 + i % 5, 3, 4), QColor(i % 256, 80, 0));
            // Beside it: a line in one of two colours.
            p->fillRect(QRect(12, 25, 5, 1), i % 3 == 0 ? Qt::red : Qt::black);
        }
        drawDisc(reference);
        if (memo.Begin("disc", region, CRepeatMemo::Reads::OwnShape)) {
            ++putBack;
        } else {
            drawDisc(painter);
            memo.End();
        }
        ASSERT_TRUE(image == drawn) << i;
    }
    EXPECT_GT(putBack, 300);
}

// A call clipped inside the frame depends only on the pixels inside it: the frame may
// change between calls and keeps what it holds.
TEST(RepeatMemoTest, ACallInsideTheFrameIgnoresTheFrame)
{
    QImage image = blank();
    QPainter painter(&image);
    CRepeatMemo memo(painter);
    const QRect region(18, 18, 14, 14);
    int putBack = 0;
    for (int i = 0; i < 40; ++i) {
        const QColor frame(i * 5, 0, 0);
        painter.fillRect(QRect(18, 18, 14, 2), frame);
        if (memo.Begin("box", region, CRepeatMemo::Reads::InsideFrame))
            ++putBack;
        else {
            drawBox(painter);
            memo.End();
        }
        EXPECT_EQ(image.pixel(20, 18), frame.rgb()) << i;
        EXPECT_EQ(image.pixel(25, 25), qRgb(0, 0, 200)) << i;
    }
    EXPECT_GE(putBack, 30);
    // Pixels inside that changed are drawn again.
    painter.fillRect(QRect(21, 21, 1, 1), Qt::green);
    EXPECT_FALSE(memo.Begin("box", region, CRepeatMemo::Reads::InsideFrame));
}

TEST(RepeatMemoTest, OnlyImagesOfTheRasterEngine)
{
    QImage image = blank();
    const QImage shared = image;
    QPainter painter(&image);
    EXPECT_TRUE(CRepeatMemo(painter).Enabled());
    QImage scaled = blank();
    scaled.setDevicePixelRatio(2.0);
    QPainter scaledPainter(&scaled);
    EXPECT_FALSE(CRepeatMemo(scaledPainter).Enabled());
}

// One call of a scene; state calls (pen, origin, clip) set what later calls draw with.
struct Step
{
    bool bState;
    std::function<void(CCanvas &)> apply;
};

// A node drawn over and over among arrows, critical ones in red, with its number and
// a name, under a moved origin and a clip across the node.
std::vector<Step> nodeScene()
{
    const CRect node{-kNodeRadius, -kNodeRadius, kNodeRadius, kNodeRadius};
    std::vector<Step> steps;
    for (int i = 0; i < 80; ++i) {
        const int x = 1500 + 300 * (i % 5);
        const int y = 400 * (i % 7) - 1200;
        const CPen pen = i % 3 == 0 ? CPen{PenStyle::Solid, 0, {255, 0, 0}} : CPen{};
        steps.push_back({true, [pen](CCanvas &dc) { dc.SelectPen(pen); }});
        steps.push_back({false, [x, y](CCanvas &dc) {
                             dc.MoveTo(0, 0);
                             dc.LineTo(x, y);
                         }});
        steps.push_back({true, [](CCanvas &dc) { dc.SelectPen(CPen{}); }});
        steps.push_back({false, [node](CCanvas &dc) { dc.Ellipse(node); }});
        steps.push_back({false, [node](CCanvas &dc) { dc.DrawText("1", node, kTextCell); }});
        steps.push_back({false, [i](CCanvas &dc) {
                             dc.DrawText("工作" + std::to_string(i % 4), {200, -700, 1800, -300},
                                         kTextCenter | kTextBottom | kTextSingleLine);
                         }});
        if (i == 40)
            steps.push_back({true, [](CCanvas &dc) { dc.SetWindowOrg({-300, 0}); }});
        if (i == 60)
            steps.push_back({true, [](CCanvas &dc) {
                                 dc.IntersectClipRect({-150, -1000, 5000, 1000});
                             }});
    }
    return steps;
}

// Every work of a project not yet analysed starts and ends at one place: the node is
// drawn again and again with the number of one end and then of the other, among
// arrows in two colours.
std::vector<Step> stackedNodeScene()
{
    const CRect node{-kNodeRadius, -kNodeRadius, kNodeRadius, kNodeRadius};
    std::vector<Step> steps;
    for (int i = 0; i < 120; ++i) {
        const CPen pen = i % 4 == 0 ? CPen{PenStyle::Solid, 20, {255, 0, 0}} : CPen{};
        steps.push_back({true, [pen](CCanvas &dc) { dc.SelectPen(pen); }});
        steps.push_back({false, [i](CCanvas &dc) {
                             dc.MoveTo(0, 0);
                             dc.LineTo(0, i % 2 == 0 ? 900 : -900);
                         }});
        steps.push_back({true, [](CCanvas &dc) { dc.SelectPen(CPen{}); }});
        for (const std::string &number : {std::string("1"), std::to_string(i + 2)}) {
            steps.push_back({false, [node](CCanvas &dc) { dc.Ellipse(node); }});
            steps.push_back(
                {false, [node, number](CCanvas &dc) { dc.DrawText(number, node, kTextCell); }});
        }
    }
    return steps;
}

// The steps painted on one canvas (which puts back repeated calls) and on a fresh
// canvas for every call (which never sees a repeat), each onto its own copy of
// background, with the mapping origin at origin.
struct TwoPaintings
{
    QImage once;
    QImage fresh;
};

TwoPaintings paintOnceAndFresh(const std::vector<Step> &steps, const QImage &background,
                               int resolution, QPoint origin)
{
    TwoPaintings result{background.copy(), background.copy()};
    {
        QPainter painter(&result.once);
        CQtCanvas canvas(painter, resolution, resolution, origin);
        canvas.SelectFont(DrawingFont());
        for (const Step &step : steps)
            step.apply(canvas);
    }
    {
        QPainter painter(&result.fresh);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            if (steps[k].bState)
                continue;
            CQtCanvas canvas(painter, resolution, resolution, origin);
            canvas.SelectFont(DrawingFont());
            for (std::size_t j = 0; j < k; ++j)
                if (steps[j].bState)
                    steps[j].apply(canvas);
            steps[k].apply(canvas);
        }
    }
    return result;
}

// One canvas paints the same bytes as a fresh canvas for every call, at every zoom, on
// both pixel formats of windows and pictures.
TEST(RepeatMemoTest, ACanvasPaintsTheSameAsWithoutRepeats)
{
    const std::vector<Step> steps = nodeScene();
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const int zoom : {1, 2, 4}) {
            const TwoPaintings painted =
                paintOnceAndFresh(steps, blank(format), 96 * zoom, QPoint(20, 45));
            EXPECT_TRUE(painted.once == painted.fresh) << "zoom " << zoom << " format " << format;
        }
}

// The stacked node on one canvas and on a fresh canvas for every call, centred in a
// picture large enough for the node at every zoom of the test.
TEST(RepeatMemoTest, AStackedNodePaintsTheSameAsWithoutRepeats)
{
    const std::vector<Step> steps = stackedNodeScene();
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
        QImage background(240, 180, format);
        background.fill(QColor(250, 240, 200));
        for (const int zoom : {1, 2, 4, 8}) {
            const TwoPaintings painted =
                paintOnceAndFresh(steps, background, 96 * zoom, QPoint(120, 90));
            EXPECT_TRUE(painted.once == painted.fresh) << "zoom " << zoom << " format " << format;
        }
    }
}

} // namespace

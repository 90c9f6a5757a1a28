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

// One canvas (which puts back repeated calls) paints the same bytes as a fresh canvas
// for every call (which never sees a repeat), at every zoom, on both pixel formats
// of windows and pictures.
TEST(RepeatMemoTest, ACanvasPaintsTheSameAsWithoutRepeats)
{
    const std::vector<Step> steps = nodeScene();
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const int zoom : {1, 2, 4}) {
            const int resolution = 96 * zoom;
            const QPoint origin(20, 45);
            QImage once = blank(format);
            {
                QPainter painter(&once);
                CQtCanvas canvas(painter, resolution, resolution, origin);
                canvas.SelectFont(DrawingFont());
                for (const Step &step : steps)
                    step.apply(canvas);
            }
            QImage fresh = blank(format);
            {
                QPainter painter(&fresh);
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
            EXPECT_TRUE(once == fresh) << "zoom " << zoom << " format " << format;
        }
}

} // namespace

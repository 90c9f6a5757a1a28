/*
 * Checks CQtCanvas::SetPixel against a reference picture made with plain QPainter calls. Each case
 * paints the same grid of dots twice, once through the canvas and once by computing the device
 * position of every dot here, applying the canvas clip by hand and drawing the point. The two
 * images must then be equal pixel for pixel. Both passes have to visit the dots in the same order,
 * since the last dot on a pixel decides its colour.
 */
#include "gui/canvas/qt_canvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace korimo;

namespace {

struct DotCase
{
    int resolution;
    QPoint viewport;
    CPoint windowOrigin;
    std::optional<QRect> callerClip; // device
    std::optional<CRect> canvasClip; // logical
};

CColor dotColour(int i)
{
    // Two colours make the order visible: where dots share a pixel, leaving out the wrong one
    // changes the picture.
    return i % 5 == 0 ? CColor{255, 0, 0} : CColor{0, 0, 255};
}

// Dots far off the picture, at its edges, at the edges of the caller's and the canvas's
// clip, and several dots on one pixel, in two colours: a raster canvas leaves out the
// dots that cannot show and the picture is the one every dot drawn on its own gives.
TEST(QtCanvasDotsTest, DotsThatCannotShowAreLeftOutWithTheSamePicture)
{
    const DotCase cases[] = {
        {96, {0, 0}, {0, 0}, std::nullopt, std::nullopt},
        {96, {7, 3}, {-310, 125}, QRect(3, 2, 40, 25), std::nullopt},
        {1536, {20, 10}, {57, -33}, std::nullopt, CRect{-40, -30, 90, 70}},
        {200, {30, 20}, {0, 0}, QRect(10, 10, 30, 15), CRect{-150, -120, 60, 500}},
        {3, {1, 1}, {-999, -999}, std::nullopt, std::nullopt},
    };
    for (const DotCase &c : cases) {
        QImage drawn(60, 40, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QImage expected = drawn;
        // There are 2000 logical units to the inch. At resolution 96 neighbouring dots, 13 units
        // apart, are 0.624 pixels apart; at 3 the whole grid is 12 pixels wide and hundreds of
        // dots share a pixel.
        const double scale = c.resolution / 2000.0;
        {
            QPainter painter(&drawn);
            if (c.callerClip)
                painter.setClipRect(*c.callerClip);
            CQtCanvas canvas(painter, c.resolution, c.resolution, c.viewport);
            canvas.SetWindowOrg(c.windowOrigin);
            if (c.canvasClip)
                canvas.IntersectClipRect(*c.canvasClip);
            int i = 0;
            for (int y = -4000; y <= 4000; y += 37)
                for (int x = -4000; x <= 4000; x += 13, ++i)
                    canvas.SetPixel(x, y, dotColour(i));
        }
        {
            QPainter painter(&expected);
            if (c.callerClip)
                painter.setClipRect(*c.callerClip);
            std::optional<QRectF> clip;
            if (c.canvasClip) {
                const auto device = [&](int x, int y) {
                    return QPointF(c.viewport.x() + (x - c.windowOrigin.x) * scale,
                                   c.viewport.y() + (y - c.windowOrigin.y) * scale);
                };
                clip = QRectF(device(c.canvasClip->left, c.canvasClip->top),
                              device(c.canvasClip->right, c.canvasClip->bottom));
            }
            int i = 0;
            // The index advances in the loop header, so dots skipped by the clip still count and
            // the colours match the first pass.
            for (int y = -4000; y <= 4000; y += 37)
                for (int x = -4000; x <= 4000; x += 13, ++i) {
                    const double px = c.viewport.x() + (x - c.windowOrigin.x) * scale;
                    const double py = c.viewport.y() + (y - c.windowOrigin.y) * scale;
                    // The exact position is tested, before rounding down to a pixel.
                    if (clip && !clip->contains(QPointF(px, py)))
                        continue;
                    const CColor colour = dotColour(i);
                    painter.setPen(QPen(QColor(colour.r, colour.g, colour.b), 0));
                    // Rounds down instead of towards zero: a dot at -0.5 belongs to column -1, off
                    // the picture, and a plain cast would put it in column 0.
                    painter.drawPoint(
                        QPoint(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))));
                }
        }
        // Two blank pictures would also be equal, so the reference must show at least one dot.
        EXPECT_NE(expected,
                  [] {
                      QImage white(60, 40, QImage::Format_RGB32);
                      white.fill(Qt::white);
                      return white;
                  }())
            << "resolution " << c.resolution;
        EXPECT_TRUE(drawn == expected) << "resolution " << c.resolution;
    }
}

} // namespace

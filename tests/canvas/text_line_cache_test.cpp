/*
 * Holds the kept text lines and kept text widths to what Qt itself gives. For lines, the same text
 * is painted twice on equal images, once by QPainter and once through the cache, and the bounds
 * and pixels are compared; other checks cover the texts the cache declines by returning null and
 * the reuse of a kept line. For widths, the measured value is compared with the advance from
 * QFontMetricsF, asked for repeatedly across several fonts.
 */
#include "core/drawing/page_drawing.h"
#include "gui/canvas/qt_canvas.h"
#include "gui/canvas/text_line_cache.h"
#include "gui/canvas/text_width_cache.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korimo;

namespace {

// One painter state of the charts: logical units scaled to the device, the drawing
// font, antialiased text.
void prepare(QPainter &painter, double scale, QPointF shift,
             const QFont &font = CQtCanvas::ToQFont(DrawingFont()))
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Replaces the whole transform, so nothing carries over from an earlier state. A shift with a
    // fraction places the glyphs between device pixels.
    painter.setTransform(QTransform(scale, 0, 0, scale, shift.x(), shift.y()));
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 160));
}

QImage blank()
{
    QImage image(160, 120, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill two images could differ before anything
    // is drawn.
    image.fill(QColor(250, 240, 200));
    return image;
}

// Every text, alignment, scale and sub-pixel position a chart can give, in the
// drawing font and the smaller sizes wrapped names shrink to: the kept line
// measures and draws what QPainter's own text calls measure and draw.
TEST(TextLineCacheTest, MeasuresAndDrawsAsThePainterDoes)
{
    const char *const texts[] = {
        "1", "37", "12345", "工作1", "混凝土浇筑", "A-3/0", "很长的工作名称不放进格子里"};
    const int flags[] = {
        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
        Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
        Qt::AlignLeft | Qt::AlignTop,
    };
    // Device pixels per logical unit: 96.0 / 2000 is 0.048, so a font 220 units high comes out
    // about 10.6 pixels high, and 66 pixels at 0.3.
    const double scales[] = {96.0 / 2000, 192.0 / 2000, 384.0 / 2000, 0.3};
    const QPointF shifts[] = {{3, 4}, {10.37, 7.81}};
    // Given as x, y, width and height. The odd width of the second cell puts its centre on a half
    // unit: 173 + 1501 / 2 = 923.5.
    const QRectF cells[] = {{-200, -200, 400, 400}, {173, 45, 1501, 333}};
    std::vector<QFont> fonts;
    for (const int size : {220, 165, 110}) {
        fonts.push_back(CQtCanvas::ToQFont(DrawingFont()));
        fonts.back().setPixelSize(size);
    }
    // One cache serves all 1680 combinations, so a line kept for one font or scale would show up
    // as a difference if it were wrongly used for another.
    CTextLineCache cache;
    for (const char *utf8 : texts) {
        const QString text = QString::fromUtf8(utf8);
        for (const QFont &font : fonts)
            for (const int flag : flags)
                for (const double scale : scales)
                    for (const QPointF shift : shifts)
                        for (const QRectF &cell : cells) {
                            QImage byPainter = blank();
                            QImage byCache = blank();
                            QRectF painterBounds;
                            QRectF cacheBounds;
                            {
                                // The painter lives in its own block so that it has finished with
                                // the image before the comparison below.
                                QPainter painter(&byPainter);
                                prepare(painter, scale, shift, font);
                                painterBounds = painter.boundingRect(cell, flag, text);
                                painter.drawText(cell, flag, text);
                            }
                            {
                                QPainter painter(&byCache);
                                prepare(painter, scale, shift, font);
                                const CTextLineCache::Line *line = cache.Find(painter, text);
                                // Stops the test here, since Extent and Draw are given the
                                // dereferenced line.
                                ASSERT_NE(line, nullptr) << utf8;
                                cacheBounds = CTextLineCache::Extent(*line, cell, flag);
                                CTextLineCache::Draw(painter, *line, cell, flag);
                            }
                            // Called only when a check fails, so the description is not built for
                            // the combinations that pass.
                            const auto where = [&] {
                                return std::string(utf8) + " size " +
                                       std::to_string(font.pixelSize()) + " flags " +
                                       std::to_string(flag) + " scale " + std::to_string(scale) +
                                       " cell x " + std::to_string(cell.x());
                            };
                            // Qt compares QRectF values approximately, while the images below must
                            // match in every pixel.
                            EXPECT_EQ(cacheBounds, painterBounds) << where();
                            EXPECT_TRUE(byCache == byPainter) << where();
                        }
    }
}

TEST(TextLineCacheTest, LeavesTextsThePainterRewritesToThePainter)
{
    QImage image = blank();
    QPainter painter(&image);
    prepare(painter, 0.1, {});
    CTextLineCache cache;
    // A line break, a tab, a space at either end, an empty text and right-to-left letters each
    // yield null, which leaves the drawing to the caller.
    for (const char *utf8 : {"a\nb", "tab\there", " lead", "trail ", "", "שלום"})
        EXPECT_EQ(cache.Find(painter, QString::fromUtf8(utf8)), nullptr) << utf8;
    // The painter's direction counts as well as the text: plain digits are declined while it is
    // right to left and accepted once it is set back.
    painter.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(cache.Find(painter, QStringLiteral("12")), nullptr);
    painter.setLayoutDirection(Qt::LeftToRight);
    const CTextLineCache::Line *line = cache.Find(painter, QStringLiteral("12"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(cache.Find(painter, QStringLiteral("12")), line); // kept, not laid out again
    painter.setFont(CQtCanvas::ToQFont({DrawingFont().face, 300, 0, 700}));
    EXPECT_NE(cache.Find(painter, QStringLiteral("12")), line); // another font, another line
}

} // namespace

namespace {

// Widths are kept per font and text: the same text in another font is measured anew.
TEST(TextWidthCacheTest, KeptWidthsBelongToTheirFont)
{
    // The second and third fonts differ only in width, the second and fourth only in weight, so a
    // key that left out either field could return another font's width.
    const CFont fonts[] = {DrawingFont(),
                           {DrawingFont().face, 300, 0, 400},
                           {DrawingFont().face, 300, 150, 400},
                           {DrawingFont().face, 300, 0, 700}};
    // The second pass asks again after the other fonts have been measured, when the answers can
    // come from the kept widths.
    for (int pass = 0; pass < 2; ++pass)
        for (const CFont &font : fonts) {
            const QFont qfont = CQtCanvas::ToQFont(font);
            for (const char *utf8 : {"工作1", "1234", "W"}) {
                // The cast drops the fraction, so an advance of 123.9 is expected as 123; rounding
                // would give 124.
                const int expected = static_cast<int>(
                    QFontMetricsF(qfont).horizontalAdvance(QString::fromUtf8(utf8)));
                EXPECT_EQ(MeasuredTextWidth(font, qfont, utf8), expected)
                    << utf8 << " height " << font.height << " width " << font.width << " weight "
                    << font.weight;
            }
        }
}

} // namespace

// Print quality of the Qt canvas: thin lines on paper, wrapped names, the clip, and
// the SVG's own cutting of texts.
#include "core/drawing/page_drawing.h"
#include "core/model/korimo_doc.h"
#include "gui/canvas/page_renderer.h"
#include "gui/canvas/qt_canvas.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korimo;

namespace {

int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    return count;
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(SheetOutputTest, WidthZeroLinesAreATenthOfAMillimetreOnPaper)
{
    // 600 dpi: 0.1 mm is 2.4 device pixels; one device dot would be 1.
    for (const bool paper : {false, true}) {
        QImage image = blank(400, 100);
        {
            QPainter painter(&image);
            CQtCanvas canvas(painter, 600, 600);
            if (paper)
                canvas.SetMinimumLineWidth(2000.0 / 25.4 * 0.1);
            canvas.MoveTo(0, 100);
            canvas.LineTo(1000, 100); // y = 30 device pixels
        }
        int rows = 0;
        for (int y = 20; y < 40; ++y)
            rows += qGray(image.pixel(150, y)) < 200 ? 1 : 0;
        if (paper)
            EXPECT_GE(rows, 2);
        else
            EXPECT_EQ(rows, 1);
    }
}

TEST(SheetOutputTest, ZigzagPixelsJoinOnPaper)
{
    QImage image = blank(400, 100);
    {
        QPainter painter(&image);
        CQtCanvas canvas(painter, 600, 600);
        canvas.SetMinimumLineWidth(2000.0 / 25.4 * 0.1);
        for (int x = 0; x < 1000; ++x)
            canvas.SetPixel(x, 100, {0, 128, 255});
    }
    // A band about 2 pixels high, not a row of single dots.
    int rows = 0;
    for (int y = 20; y < 40; ++y)
        rows += image.pixel(150, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GE(rows, 2);
}

TEST(SheetOutputTest, WrappedNameShowsBothLinesInItsCellAtEveryZoom)
{
    for (const int zoom : {1, 2, 4}) {
        SCOPED_TRACE(zoom);
        const int ppi = 96 * zoom;
        const double perUnit = ppi / 2000.0;
        QImage image = blank(static_cast<int>(1400 * perUnit), static_cast<int>(700 * perUnit));
        {
            QPainter painter(&image);
            CQtCanvas canvas(painter, ppi, ppi);
            canvas.SelectFont(DrawingFont());
            // A cell 400 high and 500 wide: "基础开挖" breaks into two lines.
            canvas.DrawText("基础开挖", {100, 100, 600, 500}, kTextCenter | kTextWordBreak);
        }
        const auto row = [&](int top, int bottom) {
            return QRect(static_cast<int>(100 * perUnit), static_cast<int>(top * perUnit),
                         static_cast<int>(500 * perUnit),
                         static_cast<int>((bottom - top) * perUnit));
        };
        const int first = darkPixels(image, row(100, 300));
        const int second = darkPixels(image, row(300, 500));
        EXPECT_GT(first, 0) << "first line";
        // The second line whole, not just the tops of its glyphs above the cell's edge
        // ("开挖" has fewer strokes than "基础").
        EXPECT_GT(second, first / 3) << "second line";
        // Nothing outside the cell.
        EXPECT_EQ(darkPixels(image, row(505, 700)), 0);
    }
}

TEST(SheetOutputTest, ClipKeepsDrawingInsideUntilRestore)
{
    QImage image = blank(200, 200);
    {
        QPainter painter(&image);
        CQtCanvas canvas(painter, 200, 200); // 0.1 pixel per unit
        canvas.Save();
        canvas.IntersectClipRect({0, 0, 1000, 2000});
        canvas.FillSolidRect({0, 0, 2000, 500}, {0, 0, 0});
        canvas.Restore();
        canvas.FillSolidRect({0, 1000, 2000, 1500}, {0, 0, 0});
    }
    EXPECT_EQ(image.pixel(50, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(150, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(150, 120), qRgb(0, 0, 0));
}

TEST(SheetOutputTest, SvgCutsTextsToTheirCells)
{
    CKorimoDoc doc;
    // Wider than the 1600-unit cell of the supervision unit.
    doc.m_strSupervisor = "一二三四五六七八九十甲乙丙丁戊己庚辛";
    doc.m_strProject = "工程";
    ViewSettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.svg"));
    ASSERT_TRUE(RenderPageSvg({doc, settings, kDefaultPaper}, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    // Only the glyphs that fit the cell are written: the middle of the text, not its ends.
    EXPECT_FALSE(svg.contains(QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛")));
    EXPECT_TRUE(svg.contains(QStringLiteral("九十甲")));
    EXPECT_FALSE(svg.contains(QStringLiteral("一二")));
    EXPECT_TRUE(svg.contains(QStringLiteral("工程")));
}

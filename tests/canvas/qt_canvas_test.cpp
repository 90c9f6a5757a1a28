/*
 * Tests the Qt drawing path by painting into images and examining the pixels. The first tests
 * drive CQtCanvas directly, for its mapping, font, text placement and clipping; the later ones
 * render whole pages through the page renderer and check the size, the frame, the texts and the
 * red marks. Since exact glyph shapes depend on the installed font, text is checked by counting
 * pixels of a kind within an area, and flat fills by exact colour or count. The program has its
 * own main because fonts need a running QGuiApplication.
 */
#include "canvas/sample_network.h"
#include "core/analysis/network_analysis.h"
#include "core/drawing/page_drawing.h"
#include "core/storage/project_io.h"
#include "gui/canvas/page_renderer.h"
#include "gui/canvas/qt_canvas.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using namespace korimo;

namespace {

bool isRed(QRgb pixel)
{
    // Limits instead of an exact colour also accept pixels slightly blended at the edge of a line.
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

bool isDark(QRgb pixel)
{
    // Goes by brightness alone, so pure red (grey value 87) and pure blue (39) count as dark too.
    return qGray(pixel) < 128;
}

template <typename Test> int countPixels(const QImage &image, const QRect &area, Test test)
{
    int count = 0;
    // Cut to the image first, so pixel() is never asked for a position outside it.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

TEST(QtCanvasTest, IsotropicMappingOriginAndPixels)
{
    QImage image(200, 200, QImage::Format_RGB888);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        CQtCanvas canvas(painter, 200, 300); // the smaller resolution wins: 0.1 pixel per unit
        // At 0.1 pixel per unit this covers columns 0 to 99 and rows 0 to 49, so (99, 49) is the
        // last red pixel while column 100 and row 50 stay white.
        canvas.FillSolidRect({0, 0, 1000, 500}, {255, 0, 0});
        // Logical (-500, -1000) now falls on the device's corner, which puts logical (0, 0) at
        // pixel (50, 100). The second dot, at 50.9, rounds down to the same column and leaves
        // column 51 white.
        canvas.SetWindowOrg({-500, -1000});
        canvas.SetPixel(0, 0, {0, 0, 255});
        canvas.SetPixel(9, 0, {0, 0, 255}); // same device pixel
    }
    EXPECT_TRUE(isRed(image.pixel(0, 0)));
    EXPECT_TRUE(isRed(image.pixel(99, 49)));
    EXPECT_EQ(image.pixel(100, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 50), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(50, 100), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(51, 100), qRgb(255, 255, 255));
}

TEST(QtCanvasTest, DrawingFontIsASongFaceAndAboutTheLogicalSize)
{
    // QFontInfo describes the font really found, not the one asked for, so a silent substitute
    // fails here.
    const QFontInfo info(CQtCanvas::ToQFont(DrawingFont()));
    EXPECT_TRUE(info.family() == QStringLiteral("宋体") ||
                info.family() == QStringLiteral("SimSun") ||
                info.family() == QStringLiteral("AR PL UMing CN"))
        << info.family().toStdString();
    QImage image(10, 10, QImage::Format_RGB888);
    QPainter painter(&image);
    CQtCanvas canvas(painter, 96, 96);
    canvas.SelectFont(DrawingFont());
    // Four full-width characters of a 220-unit font should take about 880 units, and digits about
    // half as much each. At 96 pixels per inch one character is only some 10.6 pixels wide, so the
    // limits leave room for rounding.
    const int fullWidth = canvas.TextWidth("工程标尺");
    EXPECT_GT(fullWidth, 4 * 200);
    EXPECT_LT(fullWidth, 4 * 280);
    const int digits = canvas.TextWidth("1234");
    EXPECT_GT(digits, 4 * 80);
    EXPECT_LT(digits, 4 * 160);
}

// Rows [first, last] of the dark pixels inside area, or (-1, -1) when there are none.
std::pair<int, int> darkRows(const QImage &image, const QRect &area)
{
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (countPixels(image, QRect(area.left(), y, area.width(), 1), isDark) > 0) {
            first = first < 0 ? y : first;
            last = y;
        }
    return {first, last};
}

TEST(QtCanvasTest, TextPlacementClippingAndOpaqueBackground)
{
    // 0.1 pixel per unit: a 2000-unit cell is 200 pixels, the 220-unit font 22.
    struct Case
    {
        unsigned flags;
        int lowestTop;
        int highestBottom;
    };
    // Rows the text must stay within. Centred, 22 pixels of text in a 200-pixel cell lie around
    // rows 89 to 111, inside 80 to 120; at the bottom they start near row 178.
    const Case cases[] = {
        {kTextCenter | kTextVCenter | kTextSingleLine, 80, 120},
        {kTextCenter | kTextBottom | kTextSingleLine, 170, 200},
        {kTextCenter | kTextVCenter | kTextWordBreak, 0, 40}, // centring needs a single line
        {kTextLeft, 0, 40},
    };
    for (const Case &c : cases) {
        QImage image(200, 200, QImage::Format_RGB888);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            CQtCanvas canvas(painter, 200, 200);
            canvas.SelectFont(DrawingFont());
            canvas.DrawText("工程", {0, 0, 2000, 2000}, c.flags);
        }
        const auto [top, bottom] = darkRows(image, image.rect());
        EXPECT_GE(top, c.lowestTop) << c.flags;
        EXPECT_LE(bottom, c.highestBottom) << c.flags;
        // More than a sliver must be visible, so text that is mostly cut off fails as well.
        EXPECT_GT(bottom - top, 10) << c.flags;
    }

    QImage image(200, 100, QImage::Format_RGB888);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CQtCanvas canvas(painter, 200, 200);
        canvas.SelectFont(DrawingFont());
        // On black, the white that opaque text lays behind itself can be told from untouched
        // ground.
        canvas.FillSolidRect({0, 0, 2000, 1000}, kBlack);
        canvas.SetTextColor({0, 128, 0});
        // Wider than its 300-unit cell: clipped, and blanked white only inside it.
        canvas.DrawText("很长的工作名称", {1000, 400, 1300, 700}, kTextCell);
    }
    const auto isGreen = [](QRgb pixel) { return qGreen(pixel) > 60 && qRed(pixel) < 60; };
    // The cell is pixels 100 to 129 by 40 to 69. Green there proves that text was drawn, light
    // pixels that its background was blanked.
    EXPECT_GT(countPixels(image, QRect(100, 40, 30, 30), isGreen), 0);
    EXPECT_GT(
        countPixels(image, QRect(100, 40, 30, 30), [](QRgb pixel) { return qGray(pixel) > 200; }),
        0);
    // Left of the cell, right of it and above it every pixel must still be dark, so the white
    // background did not spill out.
    EXPECT_EQ(countPixels(image, QRect(0, 0, 100, 100), isDark), 100 * 100);
    EXPECT_EQ(countPixels(image, QRect(130, 0, 70, 100), isDark), 70 * 100);
    EXPECT_EQ(countPixels(image, QRect(100, 0, 30, 38), isDark), 30 * 38);
}

struct ChartCase
{
    const char *name;
    DisplayMode mode;
};

// GoogleTest finds this by the argument's namespace and prints the chart's name instead of the raw
// bytes of the struct.
void PrintTo(const ChartCase &chart, std::ostream *out)
{
    *out << chart.name;
}

// The sample office building, analysed as the command "分析工作" would.
void loadAnalysedExample(CKorimoDoc &doc)
{
    // The ASSERT macros need a function returning void, which is why the document is filled
    // through a reference.
    ASSERT_TRUE(ProjectIo::open(doc, KORIMO_EXAMPLES "/office_building.dat",
                                KORIMO_EXAMPLES "/ziyuan.dat"));
    ASSERT_EQ(AnalyseNetwork(doc).m_status, AnalysisOutcome::Status::Analysed);
}

class PageImageTest : public ::testing::TestWithParam<ChartCase>
{
};

TEST_P(PageImageTest, FrameCriticalPathAndTexts)
{
    CKorimoDoc sample;
    FillSampleNetwork(sample);
    CKorimoDoc example;
    loadAnalysedExample(example);
    for (const CKorimoDoc *doc : {&sample, &example}) {
        // Names the document a failure belongs to, as both run through the same checks.
        SCOPED_TRACE(doc->m_strProject);
        ViewSettings settings;
        settings.m_nDisplayMode = static_cast<std::int32_t>(GetParam().mode);
        const QImage image = RenderPageImage({*doc, settings, kDefaultPaper}, 96, 96);
        ASSERT_EQ(image.size(), QSize(1097, 768));
        // 96 pixels per inch divided by 0.0254 metres is 3779.5, rounded to 3780.
        EXPECT_EQ(image.dotsPerMeterX(), 3780);

        // The page frame: the drawable area's left edge at 200 units = 9.6 pixels.
        EXPECT_GT(countPixels(image, QRect(9, 300, 2, 100), isDark), 90);
        // Bottom edge at 200 + 15537 units.
        EXPECT_GT(countPixels(image, QRect(400, 755, 200, 2), isDark), 190);
        // The project name in the title cell.
        EXPECT_GT(countPixels(image, QRect(10, 706, 300, 48), isDark), 30);
        // Outside the page frame nothing is drawn.
        EXPECT_EQ(countPixels(image, QRect(0, 0, 8, 768), isDark), 0);

        const int red = countPixels(image, image.rect(), isRed);
        if (GetParam().mode == DisplayMode::Gantt)
            EXPECT_EQ(red, 0); // the Gantt chart marks nothing critical
        else
            EXPECT_GT(red, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, PageImageTest,
                         ::testing::Values(ChartCase{"DoubleCode", DisplayMode::DoubleCode},
                                           ChartCase{"SingleCode", DisplayMode::SingleCode},
                                           ChartCase{"Gantt", DisplayMode::Gantt}),
                         [](const ::testing::TestParamInfo<ChartCase> &row) {
                             // This becomes part of the test's name, so chart names must be unique
                             // and consist of letters, digits and underscores.
                             return std::string(row.param.name);
                         });

TEST(PageImageTest, ZoomDoublesThePictureAndVectorFilesAreWritten)
{
    CKorimoDoc doc;
    FillSampleNetwork(doc);
    ViewSettings settings;
    settings.m_nZoom = 2;
    // Twice the 1097 x 768 pixels of the same paper at zoom 1.
    EXPECT_EQ(RenderPageImage({doc, settings, kDefaultPaper}, 96, 96).size(), QSize(2194, 1536));
    // A default PaperSize has to give a null image, which a caller can test for.
    EXPECT_TRUE(RenderPageImage({doc, settings, PaperSize{}}, 96, 96).isNull());

    // Removes itself with the files in it when the test ends, so it must outlive the writing.
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(
        RenderPagePdf({doc, settings, kDefaultPaper}, dir.filePath(QStringLiteral("page.pdf")))
            .ok());
    EXPECT_TRUE(
        RenderPageSvg({doc, settings, kDefaultPaper}, dir.filePath(QStringLiteral("page.svg")))
            .ok());
    // The directory is missing, so the file cannot be created and the outcome has to report that.
    EXPECT_FALSE(
        RenderPagePdf({doc, settings, kDefaultPaper}, QStringLiteral("/nonexistent-dir/page.pdf"))
            .ok());
}

TEST(PageImageTest, SkippingWhatCannotReachTheDeviceKeepsThePicture)
{
    // A network running off the page on every side: the page-sized device skips
    // those calls, a larger device with the same mapping draws them.
    CKorimoDoc doc;
    FillSampleNetwork(doc);
    // Start and finish move by the same 40 and both rows by the same 12, so each work keeps its
    // duration and shape and only its place changes.
    for (CGongZuo &work : doc.m_works) {
        work.m_nEarlyStart += 40;
        work.m_nEarlyFinish += 40;
        work.m_nRow += 12;
        work.m_nStartRow += 12;
    }
    ViewSettings settings;
    QImage page(1097, 768, QImage::Format_RGB888);
    QImage larger(1800, 1200, QImage::Format_RGB888);
    // Resolution and offset are the same for both images, so a logical point lands on the same
    // pixel in each and only the device size differs.
    for (QImage *image : {&page, &larger}) {
        image->fill(Qt::white);
        QPainter painter(image);
        RenderPage(painter, {doc, settings, kDefaultPaper}, 96, 96, PageOutput::Screen,
                   QPoint(-7, -5));
    }
    // QImage compares contents, so the top-left part of the larger picture must match the page in
    // every pixel, including those along the right and bottom edges where calls cross the smaller
    // device's border.
    EXPECT_EQ(page, larger.copy(0, 0, 1097, 768));
}

} // namespace

int main(int argc, char **argv)
{
    // Lets the tests run without a display, while a platform chosen in the environment is kept. It
    // has to come before the application object, which reads the variable when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Stays alive until the last test has run, because fonts and text drawing depend on it.
    const QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Draws sheets onto a QPainter and turns them into images, PDF pages or one SVG picture.
 * Whole-document exports get their sheets from PlanFor and pass them one by one to RenderSheet,
 * which computes the page geometry and puts a new CQtCanvas on the caller's painter. Images use
 * the screen output at the view's zoom, while PDF and SVG use the print output at fixed
 * resolutions. The overloads for a path and for a device end in the same drawing code.
 */
#include "gui/canvas/page_renderer.h"

#include "core/drawing/bmp_writer.h"
#include "core/drawing/drawing_index.h"
#include "gui/canvas/qt_canvas.h"
#include "gui/canvas/svg_groups.h"

#include <QBuffer>
#include <QColor>
#include <QRect>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSizeF>
#include <QSvgGenerator>

namespace korimo {

namespace {

// Given both to the writer and to RenderSheet. The two must agree, or the drawing would not match
// the size of the page.
constexpr int kPdfResolution = 1200;
constexpr int kSvgResolution = 96;
constexpr double kMmPerInch = 25.4;
// Lines the drawings ask to be one device dot wide are 0.1 mm on paper.
constexpr double kPaperMinLineWidth = kLogicalUnitsPerInch / kMmPerInch * 0.1;
constexpr QRgb kSheetGapColor = 0xffc0c0c0;

void prepareCanvas(CQtCanvas &canvas, PageOutput output)
{
    // Screen output keeps the canvas's minimum of zero, so width-0 pens stay one device pixel
    // wide.
    if (output == PageOutput::Print)
        canvas.SetMinimumLineWidth(kPaperMinLineWidth);
}

Problem cannotWrite()
{
    return Problem("无法创建或写入文件");
}

// The source with an index for drawing its sheets: its own, or the one given.
PageSource Indexed(const PageSource &source, CDrawingIndex &own)
{
    // Only the index pointer changes; document and settings are still references to the caller's
    // objects. The result may point to own, so own has to outlive it.
    PageSource indexed = source;
    if (!indexed.index)
        indexed.index = &own;
    return indexed;
}

} // namespace

SheetPlan PlanFor(const PageSource &source, PageOutput output)
{
    const PageGeometry page = ComputePageGeometry(source.paper, source.settings);
    return PlanSheets(source.doc, source.settings, page, output);
}

SheetTiling TilingFor(const PageSource &source, int pixelsPerInchX, int pixelsPerInchY)
{
    // A zoom of zero or less counts as 1. The image functions apply the same floor, so that a
    // sheet's size and the scale of its contents agree.
    const int zoom = std::max<int>(1, source.settings.m_nZoom);
    return {ScrollSize(source.paper, zoom, pixelsPerInchX, pixelsPerInchY), kSheetGapPixels};
}

void RenderPage(QPainter &painter, const PageSource &source, int pixelsPerInchX, int pixelsPerInchY,
                PageOutput output, QPoint viewportOrigin)
{
    const PageGeometry page = ComputePageGeometry(source.paper, source.settings);
    // The canvas saves the painter's state here; its destructor draws the dots still batched and
    // restores that state when the function returns.
    CQtCanvas canvas(painter, pixelsPerInchX, pixelsPerInchY, viewportOrigin);
    prepareCanvas(canvas, output);
    DrawPage(canvas, source.doc, source.settings, page, output, source.index);
}

void RenderSheet(QPainter &painter, const PageSource &source, const SheetPlan &plan, int index,
                 int pixelsPerInchX, int pixelsPerInchY, PageOutput output, QPoint viewportOrigin)
{
    const PageGeometry page = ComputePageGeometry(source.paper, source.settings);
    CQtCanvas canvas(painter, pixelsPerInchX, pixelsPerInchY, viewportOrigin);
    prepareCanvas(canvas, output);
    DrawSheet(canvas, source.doc, source.settings, page, plan, index, source.index);
}

QImage RenderPageImage(const PageSource &given, int resolutionX, int resolutionY)
{
    CDrawingIndex own;
    const PageSource source = Indexed(given, own);
    const int zoom = std::max<int>(1, source.settings.m_nZoom);
    const SheetPlan plan = PlanFor(source, PageOutput::Screen);
    // TilingFor applies the zoom itself, so it gets the plain resolution. RenderSheet below knows
    // no zoom and gets the product: zoom 2 at 96 dots per inch draws at 192.
    const SheetTiling tiling = TilingFor(source, resolutionX, resolutionY);
    const PixelSize sheet = tiling.m_sheet;
    if (sheet.m_nWidth <= 0 || sheet.m_nHeight <= 0)
        return {};
    const PixelSize size = tiling.Total(plan);
    QImage image(size.m_nWidth, size.m_nHeight, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // The whole picture starts in the gap colour; the white rectangles painted below leave it
    // showing only between and beside the sheets.
    image.fill(QColor::fromRgb(kSheetGapColor));
    image.setDotsPerMeterX(BmpPixelsPerMetre(resolutionX));
    image.setDotsPerMeterY(BmpPixelsPerMetre(resolutionY));
    QPainter painter(&image);
    for (int index = 0; index < plan.Count(); ++index) {
        const PixelSize at = tiling.Origin(plan, index);
        const QRect area(at.m_nWidth, at.m_nHeight, sheet.m_nWidth, sheet.m_nHeight);
        painter.fillRect(area, Qt::white);
        painter.save();
        // CQtCanvas takes over the clip it finds on the painter, so a sheet cannot draw into the
        // gap or onto its neighbour. Without the restore after it, this clip would also cut off
        // the white fill of the next sheet.
        painter.setClipRect(area);
        RenderSheet(painter, source, plan, index, zoom * resolutionX, zoom * resolutionY,
                    PageOutput::Screen, area.topLeft());
        painter.restore();
    }
    return image;
}

QImage RenderSheetImage(const PageSource &source, const SheetPlan &plan, int index, int resolutionX,
                        int resolutionY)
{
    const int zoom = std::max<int>(1, source.settings.m_nZoom);
    const PixelSize size = ScrollSize(source.paper, zoom, resolutionX, resolutionY);
    // An index outside the plan gives a null image, as an empty size does, before any pixels are
    // allocated.
    if (size.m_nWidth <= 0 || size.m_nHeight <= 0 || index < 0 || index >= plan.Count())
        return {};
    QImage image(size.m_nWidth, size.m_nHeight, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    image.setDotsPerMeterX(BmpPixelsPerMetre(resolutionX));
    image.setDotsPerMeterY(BmpPixelsPerMetre(resolutionY));
    QPainter painter(&image);
    RenderSheet(painter, source, plan, index, zoom * resolutionX, zoom * resolutionY,
                PageOutput::Screen);
    return image;
}

namespace {

Outcome drawPdf(const PageSource &given, QPdfWriter &writer)
{
    CDrawingIndex own;
    const PageSource source = Indexed(given, own);
    writer.setResolution(kPdfResolution);
    const QSizeF paperMm(source.paper.m_nWidthMm, source.paper.m_nHeightMm);
    if (!writer.setPageSize(QPageSize(paperMm, QPageSize::Millimeter)))
        return cannotWrite();
    // With margins, the painter's origin would move inward from the paper's corner, and the sheet
    // with it. Size, margins and resolution are set before begin(), which starts the first page.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer))
        return cannotWrite();
    const SheetPlan plan = PlanFor(source, PageOutput::Print);
    for (int index = 0; index < plan.Count(); ++index) {
        // begin() has already opened the first page, so three sheets need only two calls of
        // newPage().
        if (index > 0 && !writer.newPage())
            return cannotWrite();
        RenderSheet(painter, source, plan, index, kPdfResolution, kPdfResolution,
                    PageOutput::Print);
    }
    if (!painter.end())
        return cannotWrite();
    return Outcome::done();
}

// The generator has its file or device; this sizes it and draws every sheet.
Outcome drawSvg(const PageSource &given, QSvgGenerator &generator)
{
    CDrawingIndex own;
    const PageSource source = Indexed(given, own);
    // The size follows from the paper alone: a width of 210 mm gives 210 / 25.4 * 96 = 793.7,
    // rounded to 794 pixels.
    const QSize sheet(qRound(source.paper.m_nWidthMm / kMmPerInch * kSvgResolution),
                      qRound(source.paper.m_nHeightMm / kMmPerInch * kSvgResolution));
    if (sheet.isEmpty())
        return cannotWrite();
    // Several sheets lie side by side and one under the other in one picture.
    const SheetPlan plan = PlanFor(source, PageOutput::Print);
    // Built by hand because TilingFor would bring in the view's zoom, while the sheets here are
    // drawn at kSvgResolution alone.
    const SheetTiling tiling{{sheet.width(), sheet.height()}, kSheetGapPixels};
    const PixelSize total = tiling.Total(plan);
    const QSize size(total.m_nWidth, total.m_nHeight);
    generator.setResolution(kSvgResolution);
    generator.setSize(size);
    // A view box equal to the size makes one SVG unit one pixel of the tiling, so the origins
    // below can be used as they are.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&generator))
        return cannotWrite();
    for (int index = 0; index < plan.Count(); ++index) {
        const PixelSize at = tiling.Origin(plan, index);
        RenderSheet(painter, source, plan, index, kSvgResolution, kSvgResolution, PageOutput::Print,
                    QPoint(at.m_nWidth, at.m_nHeight));
    }
    if (!painter.end())
        return cannotWrite();
    return Outcome::done();
}

} // namespace

Outcome RenderPagePdf(const PageSource &source, const QString &path)
{
    QPdfWriter writer(path);
    return drawPdf(source, writer);
}

Outcome RenderPagePdf(const PageSource &source, QIODevice &device)
{
    QPdfWriter writer(&device);
    return drawPdf(source, writer);
}

Outcome RenderPageSvg(const PageSource &source, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return cannotWrite();
    if (Outcome drawn = RenderPageSvg(source, file); !drawn)
        return drawn;
    // QFile buffers its writes, so a full disk may show only at the flush.
    if (!file.flush() || file.size() == 0)
        return cannotWrite();
    return Outcome::done();
}

Outcome RenderPageSvg(const PageSource &source, QIODevice &device)
{
    // Drawn into memory first, so the empty groups can go before anything is written.
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    {
        // The generator lives only in this block, so it is finished with the buffer before the
        // bytes are read. A failed drawing returns from here with nothing written to the device.
        QSvgGenerator generator;
        generator.setOutputDevice(&drawn);
        if (Outcome result = drawSvg(source, generator); !result)
            return result;
    }
    const QByteArray svg = WithoutEmptyGroups(drawn.data());
    // write() returns -1 on an error and may accept fewer bytes than given; both count as failure.
    if (device.write(svg) != svg.size())
        return cannotWrite();
    return Outcome::done();
}

} // namespace korimo

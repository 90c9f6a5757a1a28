#include "gui/canvas/page_renderer.h"

#include "core/drawing/bmp_writer.h"
#include "gui/canvas/qt_canvas.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSizeF>
#include <QSvgGenerator>

namespace korimo {

namespace {

constexpr int kPdfResolution = 1200;
constexpr int kSvgResolution = 96;
constexpr double kMmPerInch = 25.4;

} // namespace

void RenderPage(QPainter &painter, const PageSource &source, int pixelsPerInchX, int pixelsPerInchY,
                PageOutput output, QPoint viewportOrigin)
{
    const PageGeometry page = ComputePageGeometry(source.paper, source.settings);
    CQtCanvas canvas(painter, pixelsPerInchX, pixelsPerInchY, viewportOrigin);
    DrawPage(canvas, source.doc, source.settings, page, output);
}

QImage RenderPageImage(const PageSource &source, int resolutionX, int resolutionY)
{
    const int zoom = std::max<int>(1, source.settings.m_nZoom);
    const PixelSize size = ScrollSize(source.paper, zoom, resolutionX, resolutionY);
    if (size.m_nWidth <= 0 || size.m_nHeight <= 0)
        return {};
    QImage image(size.m_nWidth, size.m_nHeight, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    image.setDotsPerMeterX(BmpPixelsPerMetre(resolutionX));
    image.setDotsPerMeterY(BmpPixelsPerMetre(resolutionY));
    QPainter painter(&image);
    RenderPage(painter, source, zoom * resolutionX, zoom * resolutionY, PageOutput::Screen);
    return image;
}

namespace {

bool drawPdf(const PageSource &source, QPdfWriter &writer)
{
    writer.setResolution(kPdfResolution);
    const QSizeF paperMm(source.paper.m_nWidthMm, source.paper.m_nHeightMm);
    if (!writer.setPageSize(QPageSize(paperMm, QPageSize::Millimeter)))
        return false;
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    RenderPage(painter, source, kPdfResolution, kPdfResolution, PageOutput::Print);
    return painter.end();
}

QSize svgSize(const PageSource &source)
{
    return QSize(qRound(source.paper.m_nWidthMm / kMmPerInch * kSvgResolution),
                 qRound(source.paper.m_nHeightMm / kMmPerInch * kSvgResolution));
}

bool drawSvg(const PageSource &source, QSvgGenerator &generator, QSize size)
{
    generator.setResolution(kSvgResolution);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    RenderPage(painter, source, kSvgResolution, kSvgResolution, PageOutput::Print);
    return painter.end();
}

} // namespace

bool RenderPagePdf(const PageSource &source, const QString &path)
{
    QPdfWriter writer(path);
    return drawPdf(source, writer);
}

bool RenderPagePdf(const PageSource &source, QIODevice &device)
{
    QPdfWriter writer(&device);
    return drawPdf(source, writer);
}

bool RenderPageSvg(const PageSource &source, QIODevice &device)
{
    const QSize size = svgSize(source);
    if (size.isEmpty())
        return false;
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    return drawSvg(source, generator, size);
}

bool RenderPageSvg(const PageSource &source, const QString &path)
{
    const QSize size(qRound(source.paper.m_nWidthMm / kMmPerInch * kSvgResolution),
                     qRound(source.paper.m_nHeightMm / kMmPerInch * kSvgResolution));
    if (size.isEmpty())
        return false;
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setResolution(kSvgResolution);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    RenderPage(painter, source, kSvgResolution, kSvgResolution, PageOutput::Print);
    painter.end();
    return QFile::exists(path) && QFile(path).size() > 0;
}

} // namespace korimo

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

Problem cannotWrite()
{
    return Problem("无法创建或写入文件");
}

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

Outcome RenderPagePdf(const PageSource &source, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(kPdfResolution);
    const QSizeF paperMm(source.paper.m_nWidthMm, source.paper.m_nHeightMm);
    if (!writer.setPageSize(QPageSize(paperMm, QPageSize::Millimeter)))
        return cannotWrite();
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer))
        return cannotWrite();
    RenderPage(painter, source, kPdfResolution, kPdfResolution, PageOutput::Print);
    if (!painter.end())
        return cannotWrite();
    return Outcome::done();
}

Outcome RenderPageSvg(const PageSource &source, const QString &path)
{
    const QSize size(qRound(source.paper.m_nWidthMm / kMmPerInch * kSvgResolution),
                     qRound(source.paper.m_nHeightMm / kMmPerInch * kSvgResolution));
    if (size.isEmpty())
        return cannotWrite();
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setResolution(kSvgResolution);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&generator))
        return cannotWrite();
    RenderPage(painter, source, kSvgResolution, kSvgResolution, PageOutput::Print);
    painter.end();
    if (!QFile::exists(path) || QFile(path).size() == 0)
        return cannotWrite();
    return Outcome::done();
}

Outcome RenderPagePdf(const PageSource &source, QIODevice &device)
{
    QPdfWriter writer(&device);
    writer.setResolution(kPdfResolution);
    const QSizeF paperMm(source.paper.m_nWidthMm, source.paper.m_nHeightMm);
    if (!writer.setPageSize(QPageSize(paperMm, QPageSize::Millimeter)))
        return cannotWrite();
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer))
        return cannotWrite();
    RenderPage(painter, source, kPdfResolution, kPdfResolution, PageOutput::Print);
    if (!painter.end())
        return cannotWrite();
    return Outcome::done();
}

Outcome RenderPageSvg(const PageSource &source, QIODevice &device)
{
    const QSize size(qRound(source.paper.m_nWidthMm / kMmPerInch * kSvgResolution),
                     qRound(source.paper.m_nHeightMm / kMmPerInch * kSvgResolution));
    if (size.isEmpty())
        return cannotWrite();
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setResolution(kSvgResolution);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&generator))
        return cannotWrite();
    RenderPage(painter, source, kSvgResolution, kSvgResolution, PageOutput::Print);
    if (!painter.end())
        return cannotWrite();
    return Outcome::done();
}

} // namespace korimo

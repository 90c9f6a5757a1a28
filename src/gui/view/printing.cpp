#include "gui/view/printing.h"

#include "gui/canvas/page_renderer.h"
#include "gui/common/modal_dialog.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include <cmath>

namespace korimo {

namespace {

// The paper table knows these papers by their printer codes.
std::optional<std::int16_t> tabledPaperCode(QPageSize::PageSizeId id)
{
    switch (id) {
    case QPageSize::A3:
        return kPaperA3;
    case QPageSize::A4:
        return kPaperA4;
    case QPageSize::A5:
        return kPaperA5;
    case QPageSize::JisB5:
        return kPaperB5; // the printers' "B5" is JIS B5, 182 x 257
    default:
        return std::nullopt;
    }
}

} // namespace

PaperSize PaperOfLayout(const QPageLayout &layout)
{
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    if (const auto code = tabledPaperCode(layout.pageSize().id()))
        return PaperFromCode(*code, landscape ? kOrientationLandscape : kOrientationPortrait);
    // Any other paper has a real size; using it keeps the page drawable.
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    return PaperSize{static_cast<int>(std::lround(full.width())),
                     static_cast<int>(std::lround(full.height()))};
}

CPrintSetup::CPrintSetup() : m_printer(QPrinter::HighResolution)
{
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageOrientation(QPageLayout::Landscape);
    refreshPaper();
}

bool PrintPage(QPrinter &printer, const CKorimoDoc &doc, const ViewSettings &settings)
{
    // The paper the page goes onto, which the print dialog may have changed.
    const PaperSize paper = PaperOfLayout(printer.pageLayout());
    printer.setFromTo(1, 1);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's corner; zoom does not apply.
    RenderPage(painter, PageSource{doc, settings, paper}, printer.logicalDpiX(),
               printer.logicalDpiY(), PageOutput::Print);
    return painter.end();
}

void RunPrintDialog(QWidget *parent, CPrintSetup &setup, const CKorimoDoc &doc,
                    const ViewSettings &settings)
{
    QPrintDialog dialog(&setup.printer(), parent);
    dialog.setMinMax(1, 1);
    if (execDialog(dialog) != QDialog::Accepted)
        return;
    PrintPage(setup.printer(), doc, settings);
}

void RunPrintPreview(QWidget *parent, CPrintSetup &setup, const CKorimoDoc &doc,
                     const ViewSettings &settings)
{
    QPrintPreviewDialog dialog(&setup.printer(), parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter *printer) { PrintPage(*printer, doc, settings); });
    execDialog(dialog);
}

bool RunPageSetup(QWidget *parent, CPrintSetup &setup)
{
    QPageSetupDialog dialog(&setup.printer(), parent);
    return execDialog(dialog) == QDialog::Accepted;
}

} // namespace korimo

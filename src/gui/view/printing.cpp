/*
 * Puts a drawing onto a QPrinter and runs the print, preview and page setup dialogs. The three
 * dialogs work on the one printer in CPrintSetup, so what the user sets in one is still set in the
 * next. Print and preview both end in PrintPage, which takes the paper from the printer's layout
 * at that moment, plans the sheets for it and renders them one by one. The paper kept in
 * CPrintSetup is a copy that follows the printer when refreshPaper is called.
 */
#include "gui/view/printing.h"

#include "gui/canvas/page_renderer.h"
#include "gui/common/modal_dialog.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include <algorithm>
#include <cmath>

namespace korimo {

namespace {

// The paper table knows these papers by their printer codes.
std::optional<std::int16_t> tabledPaperCode(QPageSize::PageSizeId id)
{
    // No code means the caller falls back on the measured size.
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
    // The full rectangle already follows the orientation, so width and height need no swap:
    // Letter, 215.9 x 279.4 mm, becomes 216 x 279 upright and 279 x 216 in landscape.
    return PaperSize{static_cast<int>(std::lround(full.width())),
                     static_cast<int>(std::lround(full.height()))};
}

CPrintSetup::CPrintSetup() : m_printer(QPrinter::HighResolution)
{
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageOrientation(QPageLayout::Landscape);
    // Comes last because it reads the size and orientation set above.
    refreshPaper();
}

int SheetCount(const PaperSize &paper, const CKorimoDoc &doc, const ViewSettings &settings)
{
    return PlanFor(PageSource{doc, settings, paper}, PageOutput::Print).Count();
}

bool PrintPage(QPrinter &printer, const CKorimoDoc &doc, const ViewSettings &settings)
{
    // The paper the page goes onto, which the print dialog may have changed.
    const PaperSize paper = PaperOfLayout(printer.pageLayout());
    const PageSource source{doc, settings, paper};
    const SheetPlan plan = PlanFor(source, PageOutput::Print);
    // Every sheet, or the range chosen in the print dialog.
    int first = 1;
    int last = plan.Count();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // A range beyond the plan is cut to it: with 5 sheets, 2 to 9 prints 2 to 5. An end before
        // the start prints the start sheet alone.
        first = std::clamp(printer.fromPage(), 1, plan.Count());
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() : first, first, plan.Count());
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int number = first; number <= last; ++number) {
        // begin() has already opened the first page, so a new one is needed only between sheets;
        // otherwise the print-out would start with a blank page.
        if (number > first && !printer.newPage())
            return false;
        // The painter's origin is the printable area's corner; zoom does not apply.
        RenderSheet(painter, source, plan, number - 1, printer.logicalDpiX(), printer.logicalDpiY(),
                    PageOutput::Print);
    }
    return painter.end();
}

void RunPrintDialog(QWidget *parent, CPrintSetup &setup, const CKorimoDoc &doc,
                    const ViewSettings &settings)
{
    QPrintDialog dialog(&setup.printer(), parent);
    const int sheets = SheetCount(setup.paper(), doc, settings);
    dialog.setMinMax(1, sheets);
    // Set again on each run, so a range left in the shared printer by a longer drawing does not
    // carry over.
    setup.printer().setFromTo(1, sheets);
    if (sheets > 1)
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    PrintPage(setup.printer(), doc, settings);
}

void RunPrintPreview(QWidget *parent, CPrintSetup &setup, const CKorimoDoc &doc,
                     const ViewSettings &settings)
{
    QPrintPreviewDialog dialog(&setup.printer(), parent);
    // The signal comes again whenever the preview needs its pages anew, for instance after a
    // change of orientation, and PrintPage then plans for the new layout. The captured references
    // outlive the dialog, which is local to this function.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter *printer) { PrintPage(*printer, doc, settings); });
    ExecDialog(dialog);
}

bool RunPageSetup(QWidget *parent, CPrintSetup &setup)
{
    QPageSetupDialog dialog(&setup.printer(), parent);
    return ExecDialog(dialog) == QDialog::Accepted;
}

} // namespace korimo

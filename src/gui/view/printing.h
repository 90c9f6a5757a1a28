#pragma once

#include "core/drawing/page_geometry.h"
#include "core/model/view_settings.h"

#include <QPageLayout>
#include <QPrinter>

class QWidget;

namespace korimo {

class CKorimoDoc;

// The paper of a page layout in millimetres after orientation: A3, A4, A5 and JIS B5
// by the paper table; any other paper by the size the printer reports.
PaperSize PaperOfLayout(const QPageLayout &layout);

// The session's printer settings and the paper size derived from them. Starts as
// A4 landscape.
class CPrintSetup
{
public:
    CPrintSetup();
    CPrintSetup(const CPrintSetup &) = delete;
    CPrintSetup &operator=(const CPrintSetup &) = delete;

    QPrinter &printer() { return m_printer; }
    PaperSize paper() const { return m_paper; }
    // Derives the paper again from the printer's current layout.
    void refreshPaper() { m_paper = PaperOfLayout(m_printer.pageLayout()); }

private:
    QPrinter m_printer;
    PaperSize m_paper = kDefaultPaper;
};

// Draws the page on the printer's paper: 2000 logical units to the physical inch at
// the printer's resolution from the printable area's corner, with the print scale;
// one printed page per sheet, all of them or the printer's page range. False when
// the printer could not be started.
bool PrintPage(QPrinter &printer, const CKorimoDoc &doc, const ViewSettings &settings);

// The sheets a print-out of the drawing has on paper.
int SheetCount(const PaperSize &paper, const CKorimoDoc &doc, const ViewSettings &settings);

// "打印(&P)...": the print dialog, then the sheets. "打印预览(&V)": the preview of that page.
// "打印设置(&R)...": the page setup; true when it was confirmed. Afterwards the caller
// derives the paper again, whichever button closed the dialog.
void RunPrintDialog(QWidget *parent, CPrintSetup &setup, const CKorimoDoc &doc,
                    const ViewSettings &settings);
void RunPrintPreview(QWidget *parent, CPrintSetup &setup, const CKorimoDoc &doc,
                     const ViewSettings &settings);
bool RunPageSetup(QWidget *parent, CPrintSetup &setup);

} // namespace korimo

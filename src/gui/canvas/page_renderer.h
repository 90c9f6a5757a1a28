#pragma once

#include "core/drawing/page_drawing.h"
#include "core/drawing/page_geometry.h"
#include "core/drawing/sheet_layout.h"
#include "core/model/expected.h"
#include "core/model/view_settings.h"

#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QString>

namespace korimo {

class CKorimoDoc;
class CDrawingIndex;

// What one page is drawn from: the document, the view's settings and the paper, and
// the index of the works the view keeps for the document as it is now. Without an
// index each call that draws several sheets makes one for all of them.
struct PageSource
{
    const CKorimoDoc &doc;
    const ViewSettings &settings;
    PaperSize paper = kDefaultPaper;
    CDrawingIndex *index = nullptr;
};

// Draws the page onto any painter: pixelsPerInch are device pixels per logical inch
// (zoom included on screen; the printer's resolution when printing), viewportOrigin
// the device point of the page's top-left corner (minus the scroll position on screen).
void RenderPage(QPainter &painter, const PageSource &source, int pixelsPerInchX, int pixelsPerInchY,
                PageOutput output, QPoint viewportOrigin = {});

// Pixels between two sheets on screen and in pictures of several sheets.
inline constexpr int kSheetGapPixels = 16;

// The sheets of the source's page mode for an output.
SheetPlan PlanFor(const PageSource &source, PageOutput output);
// Where the sheets lie in pixels at the source's zoom and a resolution.
SheetTiling TilingFor(const PageSource &source, int pixelsPerInchX, int pixelsPerInchY);

// One sheet of plan onto any painter, as RenderPage draws the single page. Paper
// output (Print) draws width-0 lines 0.1 mm wide.
void RenderSheet(QPainter &painter, const PageSource &source, const SheetPlan &plan, int index,
                 int pixelsPerInchX, int pixelsPerInchY, PageOutput output,
                 QPoint viewportOrigin = {});

// The picture of the page as the view shows it at its zoom: the scrollable size in
// pixels, white, drawn with the screen scale; several sheets are laid side by side
// and one under the other, kSheetGapPixels apart. A null image when the paper gives
// no positive size. Resolutions are stored as the image's dots per metre.
QImage RenderPageImage(const PageSource &source, int resolutionX, int resolutionY);
// One sheet of plan alone, the size of one page.
QImage RenderSheetImage(const PageSource &source, const SheetPlan &plan, int index, int resolutionX,
                        int resolutionY);

// Vector pages with the print scale, the page as large as the paper: the PDF has one
// page per sheet, the SVG lays the sheets out as the picture does. Fails
// ("无法创建或写入文件") when the file cannot be written.
Outcome RenderPagePdf(const PageSource &source, const QString &path);
Outcome RenderPageSvg(const PageSource &source, const QString &path);
// The same onto an open device (a file opened by its bytes, a buffer).
Outcome RenderPagePdf(const PageSource &source, QIODevice &device);
Outcome RenderPageSvg(const PageSource &source, QIODevice &device);

} // namespace korimo

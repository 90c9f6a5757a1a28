#include "gui/view/korimo_view.h"

#include "core/drawing/node_hit_test.h"
#include "core/drawing/zoom_step.h"
#include "core/model/korimo_doc.h"
#include "gui/canvas/page_renderer.h"
#include "gui/dialogs/display_dlg.h"
#include "gui/dialogs/project_properties_dlg.h"
#include "gui/dialogs/rest_day_dlg.h"
#include "gui/shell/command_ids.h"
#include "gui/view/picture_export.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace cmd = korimo::cmd;

namespace {

// Beyond the paper's edge, so the page reads as a sheet.
constexpr QRgb kOutsidePageColor = 0xffc0c0c0;

} // namespace

CKorimoView::CKorimoView(CKorimoDoc &doc, QWidget *parent)
    : QAbstractScrollArea(parent), m_doc(doc)
{
    // The screen's pixels per logical inch, read once for the whole session.
    m_nResolutionX = std::max(logicalDpiX(), 1);
    m_nResolutionY = std::max(logicalDpiY(), 1);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateScrollSizes();
}

bool CKorimoView::OnCommand(int id)
{
    switch (id) {
    case cmd::ID_VIEW_DOUBLE_CODE: OnDoubleCodeChart(); return true;
    case cmd::ID_VIEW_SINGLE_CODE: OnSingleCodeChart(); return true;
    case cmd::ID_VIEW_GANTT: OnGanttChart(); return true;
    case cmd::ID_VIEW_ZOOM_IN: OnZoomIn(); return true;
    case cmd::ID_VIEW_ZOOM_OUT: OnZoomOut(); return true;
    case cmd::ID_DISPLAY_SETTINGS: OnDisplaySettings(); return true;
    case cmd::ID_REST_DAYS: OnRestDays(); return true;
    case cmd::ID_PROJECT_PROPERTIES: OnProjectProperties(); return true;
    case cmd::ID_SAVE_PICTURE: OnSaveAsPicture(); return true;
    case cmd::ID_FILE_PRINT:
    case cmd::ID_FILE_PRINT_DIRECT: OnFilePrint(); return true;
    case cmd::ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return true;
    case cmd::ID_FILE_PRINT_SETUP: OnFilePrintSetup(); return true;
    default: return false;
    }
}

bool CKorimoView::commandState(int id, korimo::CCommandState &state) const
{
    switch (id) {
    case cmd::ID_VIEW_DOUBLE_CODE:
    case cmd::ID_VIEW_SINGLE_CODE:
    case cmd::ID_VIEW_GANTT:
    case cmd::ID_VIEW_ZOOM_IN:
    case cmd::ID_VIEW_ZOOM_OUT:
    case cmd::ID_DISPLAY_SETTINGS:
    case cmd::ID_REST_DAYS:
    case cmd::ID_PROJECT_PROPERTIES:
    case cmd::ID_SAVE_PICTURE:
    case cmd::ID_FILE_PRINT:
    case cmd::ID_FILE_PRINT_DIRECT:
    case cmd::ID_FILE_PRINT_PREVIEW:
    case cmd::ID_FILE_PRINT_SETUP:
        // The modes carry no check mark; everything is always available.
        state = korimo::CCommandState{};
        return true;
    default:
        return false;
    }
}

void CKorimoView::OnDoubleCodeChart() { SetDisplayMode(DisplayMode::DoubleCode); }
void CKorimoView::OnSingleCodeChart() { SetDisplayMode(DisplayMode::SingleCode); }
void CKorimoView::OnGanttChart() { SetDisplayMode(DisplayMode::Gantt); }

void CKorimoView::SetDisplayMode(DisplayMode mode)
{
    const auto value = static_cast<std::int32_t>(mode);
    if (m_settings.m_nDisplayMode == value)
        return;
    m_settings.m_nDisplayMode = value;
    repaintAll();
}

void CKorimoView::OnZoomIn()
{
    m_settings.m_nZoom = ZoomedIn(m_settings.m_nZoom);
    UpdateScrollSizes();
    repaintAll();
}

void CKorimoView::OnZoomOut()
{
    m_settings.m_nZoom = ZoomedOut(m_settings.m_nZoom);
    UpdateScrollSizes();
    repaintAll();
}

void CKorimoView::OnDisplaySettings()
{
    if (CDisplayDlg::editSettings(m_doc, m_settings, this))
        emit documentModified();
    // Margins and the date interval move everything, confirmed or not.
    UpdateScrollSizes();
    repaintAll();
}

void CKorimoView::OnRestDays()
{
    if (!CRestDayDlg::editDocument(m_doc, this))
        return;
    emit documentModified();
    repaintAll(); // the ruler's dates follow the calendar
}

void CKorimoView::OnProjectProperties()
{
    if (CProjectDlg::editDocument(m_doc, this))
        emit documentModified();
}

void CKorimoView::OnSaveAsPicture()
{
    SaveAsPictureCommand(this, m_doc, m_settings, paper(), m_nResolutionX, m_nResolutionY);
}

void CKorimoView::OnFilePrint()
{
    RunPrintDialog(this, m_printSetup, m_doc, m_settings);
}

void CKorimoView::OnFilePrintPreview()
{
    RunPrintPreview(this, m_printSetup, m_doc, m_settings);
}

void CKorimoView::OnFilePrintSetup()
{
    RunPageSetup(this, m_printSetup);
    m_printSetup.refreshPaper();
    UpdateScrollSizes();
    repaintAll();
}

void CKorimoView::UpdateScrollSizes()
{
    m_scrollSize = ScrollSize(paper(), m_settings.m_nZoom, m_nResolutionX, m_nResolutionY);
    updateScrollBars();
}

void CKorimoView::updateScrollBars()
{
    // A page smaller than the window does not scroll; an unknown paper has no page.
    const QSize visible = viewport()->size();
    const int width = std::max(m_scrollSize.m_nWidth, 0);
    const int height = std::max(m_scrollSize.m_nHeight, 0);
    horizontalScrollBar()->setRange(0, std::max(width - visible.width(), 0));
    verticalScrollBar()->setRange(0, std::max(height - visible.height(), 0));
    horizontalScrollBar()->setPageStep(visible.width());
    verticalScrollBar()->setPageStep(visible.height());
    // A line is a hundredth of the page, as a scroll view's default line step.
    horizontalScrollBar()->setSingleStep(std::max(width / 100, 1));
    verticalScrollBar()->setSingleStep(std::max(height / 100, 1));
}

void CKorimoView::repaintAll()
{
    viewport()->update();
}

void CKorimoView::OnUpdate()
{
    repaintAll();
}

QPoint CKorimoView::scrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CKorimoView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void CKorimoView::scrollContentsBy(int dx, int dy)
{
    // Move what is already painted; only the uncovered strip is drawn again.
    viewport()->scroll(dx, dy);
}

void CKorimoView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPoint scroll = scrollPosition();
    const QRect page(-scroll, QSize(std::max(m_scrollSize.m_nWidth, 0), std::max(m_scrollSize.m_nHeight, 0)));
    const QRect exposed = event->rect();
    painter.fillRect(exposed, QColor::fromRgb(kOutsidePageColor));
    const QRect exposedPage = exposed & page;
    if (exposedPage.isEmpty())
        return;
    painter.fillRect(exposedPage, Qt::white);
    painter.setClipRect(exposedPage);
    RenderPage(painter, PageSource{m_doc, m_settings, paper()}, m_settings.m_nZoom * m_nResolutionX,
               m_settings.m_nZoom * m_nResolutionY, PageOutput::Screen, -scroll);
}

void CKorimoView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_settings.m_nDisplayMode != static_cast<std::int32_t>(DisplayMode::DoubleCode))
        return;
    const QPoint pos = event->position().toPoint();
    if (m_bDragging)
        dragTo(pos);
    else
        hoverTest(pos);
}

ScreenMapping CKorimoView::screenMapping() const
{
    const QPoint scroll = scrollPosition();
    return ScreenMapping{m_settings.m_nZoom, m_nResolutionX, m_nResolutionY, m_settings.m_nLeftMargin,
                         m_settings.m_nTopMargin, scroll.x(), scroll.y()};
}

void CKorimoView::hoverTest(QPoint pos)
{
    m_bHovering = false;
    m_nHoverNode = 0;
    const NetworkPoint point = networkPointFromClient(pos.x(), pos.y(), screenMapping());
    if (const auto node = endNodeAt(m_doc.m_works, ScreenScale(m_doc.m_nDateInterval), point)) {
        m_bHovering = true;
        m_nHoverNode = *node;
        viewport()->setCursor(Qt::SizeAllCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void CKorimoView::dragTo(QPoint pos)
{
    const NetworkPoint point = networkPointFromClient(pos.x(), pos.y(), screenMapping());
    if (!moveNodeToRow(m_doc.m_works, m_nHoverNode, dragRow(point.y)))
        return;
    markModified();
    repaintAll();
}

void CKorimoView::mousePressEvent(QMouseEvent *event)
{
    // Qt keeps sending moves to the pressed widget until the release, so the drag
    // follows the pointer outside the window as a mouse capture would.
    if (event->button() != Qt::LeftButton || !m_bHovering)
        return;
    m_bDragging = true;
    viewport()->setCursor(Qt::SizeAllCursor);
}

void CKorimoView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragging = false;
    viewport()->unsetCursor();
}

void CKorimoView::markModified()
{
    m_doc.SetModifiedFlag(true);
    emit documentModified();
}

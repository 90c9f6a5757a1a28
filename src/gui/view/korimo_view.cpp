#include "gui/view/korimo_view.h"

#include "core/drawing/node_hit_test.h"
#include "core/drawing/zoom_step.h"
#include "core/model/korimo_doc.h"
#include "gui/canvas/page_renderer.h"
#include "gui/dialogs/display_dlg.h"
#include "gui/dialogs/project_properties_dlg.h"
#include "gui/dialogs/rest_day_dlg.h"
#include "gui/common/command_ids.h"
#include "gui/view/picture_export.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <iterator>

namespace korimo {

namespace cmd = korimo::cmd;

namespace {

// Beyond the paper's edge, so the page reads as a sheet.
constexpr QRgb kOutsidePageColor = 0xffc0c0c0;

} // namespace

CKorimoView::CKorimoView(CKorimoDoc &doc, QWidget *parent) : QAbstractScrollArea(parent), m_doc(doc)
{
    // The screen's pixels per logical inch, read once for the whole session.
    m_nResolutionX = std::max(logicalDpiX(), 1);
    m_nResolutionY = std::max(logicalDpiY(), 1);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    UpdateScrollSizes();
}

namespace {

struct ViewCommand
{
    int id;
    void (CKorimoView::*handler)();
};

// The commands the view owns; all are always available, and the modes carry no check.
constexpr ViewCommand kViewCommands[] = {
    {cmd::ID_VIEW_DOUBLE_CODE, &CKorimoView::OnDoubleCodeChart},
    {cmd::ID_VIEW_SINGLE_CODE, &CKorimoView::OnSingleCodeChart},
    {cmd::ID_VIEW_GANTT, &CKorimoView::OnGanttChart},
    {cmd::ID_VIEW_ZOOM_IN, &CKorimoView::OnZoomIn},
    {cmd::ID_VIEW_ZOOM_OUT, &CKorimoView::OnZoomOut},
    {cmd::ID_DISPLAY_SETTINGS, &CKorimoView::OnDisplaySettings},
    {cmd::ID_REST_DAYS, &CKorimoView::OnRestDays},
    {cmd::ID_PROJECT_PROPERTIES, &CKorimoView::OnProjectProperties},
    {cmd::ID_SAVE_PICTURE, &CKorimoView::OnSaveAsPicture},
    {cmd::ID_FILE_PRINT, &CKorimoView::OnFilePrint},
    {cmd::ID_FILE_PRINT_DIRECT, &CKorimoView::OnFilePrint},
    {cmd::ID_FILE_PRINT_PREVIEW, &CKorimoView::OnFilePrintPreview},
    {cmd::ID_FILE_PRINT_SETUP, &CKorimoView::OnFilePrintSetup},
};

const ViewCommand *viewCommand(int id)
{
    const auto *found = std::find_if(std::begin(kViewCommands), std::end(kViewCommands),
                                     [id](const ViewCommand &command) { return command.id == id; });
    return found == std::end(kViewCommands) ? nullptr : found;
}

} // namespace

bool CKorimoView::OnCommand(int id)
{
    const ViewCommand *command = viewCommand(id);
    if (!command)
        return false;
    (this->*command->handler)();
    return true;
}

bool CKorimoView::commandState(int id, korimo::CCommandState &state) const
{
    if (!viewCommand(id))
        return false;
    state = korimo::CCommandState{};
    return true;
}

void CKorimoView::OnDoubleCodeChart()
{
    SetDisplayMode(DisplayMode::DoubleCode);
}
void CKorimoView::OnSingleCodeChart()
{
    SetDisplayMode(DisplayMode::SingleCode);
}

void CKorimoView::OnGanttChart()
{
    SetDisplayMode(DisplayMode::Gantt);
}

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
    if (CDisplayDlg::editSettings(m_doc, m_settings, this)) {
        emit documentModified();
        emit displaySettingsConfirmed();
    }
    // Margins and the date interval move everything, confirmed or not.
    UpdateScrollSizes();
    repaintAll();
}

void CKorimoView::setSettings(const ViewSettings &settings)
{
    m_settings = settings;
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
    if (!CProjectDlg::editDocument(m_doc, this))
        return;
    emit documentModified();
    repaintAll(); // the title block and the ruler show the new particulars at once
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
    // The node under the pointer belonged to the document as it was.
    if (!m_bDragging) {
        m_bHovering = false;
        m_nHoverNode = 0;
    }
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
    // Move what is already painted and remember the strips this uncovers: they may
    // come from the drawing kept around the window instead of a new one.
    viewport()->scroll(dx, dy);
    m_scrollUncovered.translate(dx, dy); // earlier strips move with the picture
    const QRect area = viewport()->rect();
    if (dx > 0)
        m_scrollUncovered += QRect(0, 0, dx, area.height());
    else if (dx < 0)
        m_scrollUncovered += QRect(area.width() + dx, 0, -dx, area.height());
    if (dy > 0)
        m_scrollUncovered += QRect(0, 0, area.width(), dy);
    else if (dy < 0)
        m_scrollUncovered += QRect(0, area.height() + dy, area.width(), -dy);
}

QRect CKorimoView::pageRect() const
{
    return QRect(0, 0, std::max(m_scrollSize.m_nWidth, 0), std::max(m_scrollSize.m_nHeight, 0));
}

void CKorimoView::drawAroundWindow(QPoint scroll)
{
    // Half a window more on every side, so scrolling that far needs no drawing: a
    // large network costs the same to draw for a strip as for the whole window. A
    // drag repaints at every move and does not scroll, so it draws the window only.
    const QSize window = viewport()->size();
    const int marginX = m_bDragging ? 0 : window.width() / 2;
    const int marginY = m_bDragging ? 0 : window.height() / 2;
    const QRect wanted =
        QRect(scroll, window).adjusted(-marginX, -marginY, marginX, marginY) & pageRect();
    m_overscanRect = wanted;
    if (wanted.isEmpty()) {
        m_overscan = QImage();
        return;
    }
    const qreal ratio = viewport()->devicePixelRatioF();
    m_overscan = QImage(wanted.size() * ratio, QImage::Format_RGB32);
    if (m_overscan.isNull())
        return;
    m_overscan.setDevicePixelRatio(ratio);
    m_overscan.fill(Qt::white);
    QPainter painter(&m_overscan);
    RenderPage(painter, PageSource{m_doc, m_settings, paper()}, m_settings.m_nZoom * m_nResolutionX,
               m_settings.m_nZoom * m_nResolutionY, PageOutput::Screen, -wanted.topLeft());
}

void CKorimoView::paintEvent(QPaintEvent *event)
{
    const QPoint scroll = scrollPosition();
    const QRegion exposed = event->region();
    const QRect exposedPage = exposed.boundingRect().translated(scroll) & pageRect();
    // Only a paint of nothing but scrolled-in strips may reuse the kept drawing; any
    // other paint (a change, an expose, a resize) draws afresh.
    const bool scrolledOnly = (exposed - m_scrollUncovered).isEmpty();
    m_scrollUncovered = QRegion();
    if (!exposedPage.isEmpty() &&
        (!scrolledOnly || m_overscan.isNull() || !m_overscanRect.contains(exposedPage)))
        drawAroundWindow(scroll);

    QPainter painter(viewport());
    painter.setClipRegion(exposed);
    painter.fillRect(exposed.boundingRect(), QColor::fromRgb(kOutsidePageColor));
    if (exposedPage.isEmpty())
        return;
    if (m_overscan.isNull()) {
        // Too large to keep: draw straight onto the window.
        painter.fillRect(exposedPage.translated(-scroll), Qt::white);
        painter.setClipRect(exposedPage.translated(-scroll), Qt::IntersectClip);
        RenderPage(painter, PageSource{m_doc, m_settings, paper()},
                   m_settings.m_nZoom * m_nResolutionX, m_settings.m_nZoom * m_nResolutionY,
                   PageOutput::Screen, -scroll);
        return;
    }
    painter.drawImage(m_overscanRect.topLeft() - scroll, m_overscan);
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
    return ScreenMapping{
        m_settings.m_nZoom,      m_nResolutionX, m_nResolutionY, m_settings.m_nLeftMargin,
        m_settings.m_nTopMargin, scroll.x(),     scroll.y()};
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

} // namespace korimo

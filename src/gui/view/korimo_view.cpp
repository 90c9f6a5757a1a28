#include "gui/view/korimo_view.h"

#include "core/drawing/network_metrics.h"
#include "core/drawing/node_hit_test.h"
#include "core/drawing/zoom_step.h"
#include "core/model/korimo_doc.h"
#include "gui/canvas/page_renderer.h"
#include "gui/common/command_ids.h"
#include "gui/common/document_history.h"
#include "gui/dialogs/display_dlg.h"
#include "gui/dialogs/page_mode_dlg.h"
#include "gui/dialogs/project_properties_dlg.h"
#include "gui/dialogs/rest_day_dlg.h"
#include "gui/view/picture_export.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace korimo {

namespace cmd = korimo::cmd;

namespace {

// Beyond the paper's edge, so the page reads as a sheet.
constexpr QRgb kOutsidePageColor = 0xffc0c0c0;

} // namespace

CKorimoView::CKorimoView(CKorimoDoc &doc, QWidget *parent)
    : CKorimoView(*new CDocumentHistory(doc), parent)
{
    m_pOwnHistory.reset(&m_history);
}

CKorimoView::~CKorimoView() = default;

CKorimoView::CKorimoView(CDocumentHistory &history, QWidget *parent)
    : QAbstractScrollArea(parent), m_history(history), m_doc(history.document())
{
    connect(&m_history, &CDocumentHistory::documentChanged, this, &CKorimoView::documentChanged);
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
    {cmd::ID_VIEW_FIT_WIDTH, &CKorimoView::OnFitWidth},
    {cmd::ID_VIEW_FIT_PAGE, &CKorimoView::OnFitPage},
    {cmd::ID_FILE_PAGE_SETUP, &CKorimoView::OnPageSetup},
    {cmd::ID_VIEW_ALL_PREDECESSORS, &CKorimoView::OnShowAllPredecessors},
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
    if (id == cmd::ID_VIEW_ALL_PREDECESSORS)
        state.checked = m_settings.m_bShowAllPredecessors;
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
    UpdateScrollSizes(); // each drawing has sheets of its own
    repaintAll();
}

// The zoom commands keep the point at the window's centre where it is.
void CKorimoView::OnZoomIn()
{
    SetZoom(ZoomedIn(m_fZoom), viewport()->rect().center());
}

void CKorimoView::OnZoomOut()
{
    SetZoom(ZoomedOut(m_fZoom), viewport()->rect().center());
}

namespace {

// The scrollable size is the paper less 25 pixels whatever the zoom, so the fit
// compares the window and the paper with those pixels put back.
constexpr int kPaperShortfall = 25;

} // namespace

void CKorimoView::OnFitWidth()
{
    const PixelSize sheet = ScrollSize(paper(), 1, m_nResolutionX, m_nResolutionY);
    SetZoom(FitZoom(viewport()->width() + kPaperShortfall, sheet.m_nWidth + kPaperShortfall),
            viewport()->rect().center());
}

void CKorimoView::OnFitPage()
{
    const PixelSize sheet = ScrollSize(paper(), 1, m_nResolutionX, m_nResolutionY);
    SetZoom(std::min(
                FitZoom(viewport()->width() + kPaperShortfall, sheet.m_nWidth + kPaperShortfall),
                FitZoom(viewport()->height() + kPaperShortfall, sheet.m_nHeight + kPaperShortfall)),
            viewport()->rect().center());
}

void CKorimoView::SetZoom(double zoom, QPoint anchor)
{
    const PixelSize before = m_totalSize;
    const QPoint scroll = scrollPosition();
    m_fZoom = std::clamp(zoom, kMinFitZoom, static_cast<double>(kMaxZoom));
    // Pictures and the mouse keep whole zoom steps; below 1 they use 1.
    m_settings.m_nZoom =
        static_cast<std::int16_t>(std::clamp<long>(std::lround(m_fZoom), kMinZoom, kMaxZoom));
    UpdateScrollSizes();
    if (before.m_nWidth > 0 && before.m_nHeight > 0) {
        horizontalScrollBar()->setValue(ScrollKeeping(
            scroll.x(), anchor.x(), static_cast<double>(m_totalSize.m_nWidth) / before.m_nWidth));
        verticalScrollBar()->setValue(ScrollKeeping(
            scroll.y(), anchor.y(), static_cast<double>(m_totalSize.m_nHeight) / before.m_nHeight));
    }
    repaintAll();
}

void CKorimoView::OnPageSetup()
{
    PageMode mode = static_cast<PageMode>(m_settings.m_nPageMode);
    int wide = m_settings.m_nSheetsWide;
    if (!CPageModeDlg::edit(mode, wide, this))
        return;
    SetPageMode(mode, wide);
}

void CKorimoView::SetPageMode(PageMode mode, int sheetsWide)
{
    m_settings.m_nPageMode = static_cast<std::int32_t>(mode);
    m_settings.m_nSheetsWide =
        static_cast<std::int16_t>(std::clamp(sheetsWide, kMinSheetsWide, kMaxSheetsWide));
    storeUserSettings();
    UpdateScrollSizes();
    repaintAll();
}

void CKorimoView::OnShowAllPredecessors()
{
    m_settings.m_bShowAllPredecessors = !m_settings.m_bShowAllPredecessors;
    storeUserSettings();
    repaintAll();
}

namespace {

constexpr const char *kPageModeKey = "View/PageMode";
constexpr const char *kSheetsWideKey = "View/SheetsWide";
constexpr const char *kAllPredecessorsKey = "View/ShowAllPredecessors";

} // namespace

void CKorimoView::setUserSettings(QSettings *settings)
{
    m_pUserSettings = settings;
    if (!settings)
        return;
    const bool multi =
        settings->value(QLatin1String(kPageModeKey)).toString() == QLatin1String("multi");
    m_settings.m_nPageMode = static_cast<std::int32_t>(multi ? PageMode::Multi : PageMode::Single);
    m_settings.m_nSheetsWide = static_cast<std::int16_t>(std::clamp(
        settings->value(QLatin1String(kSheetsWideKey), 1).toInt(), kMinSheetsWide, kMaxSheetsWide));
    m_settings.m_bShowAllPredecessors =
        settings->value(QLatin1String(kAllPredecessorsKey), false).toBool();
    UpdateScrollSizes();
    repaintAll();
}

void CKorimoView::storeUserSettings() const
{
    if (!m_pUserSettings)
        return;
    const bool multi = m_settings.m_nPageMode == static_cast<std::int32_t>(PageMode::Multi);
    m_pUserSettings->setValue(QLatin1String(kPageModeKey),
                              QLatin1String(multi ? "multi" : "single"));
    m_pUserSettings->setValue(QLatin1String(kSheetsWideKey), int{m_settings.m_nSheetsWide});
    m_pUserSettings->setValue(QLatin1String(kAllPredecessorsKey),
                              m_settings.m_bShowAllPredecessors);
}

void CKorimoView::OnDisplaySettings()
{
    const CEditResult edit =
        m_history.editor().editProjectValues("显示设置", [this](CKorimoDoc &doc) {
            return CDisplayDlg::editSettings(doc, m_settings, this);
        });
    if (m_history.perform(edit, this) && edit.m_record) {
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
    const CEditResult edit = m_history.editor().editProjectValues(
        "休息日设定", [this](CKorimoDoc &doc) { return CRestDayDlg::editDocument(doc, this); });
    if (!edit.m_record || !m_history.perform(edit, this))
        return;
    emit documentModified();
    repaintAll(); // the ruler's dates follow the calendar
}

void CKorimoView::OnProjectProperties()
{
    const CEditResult edit = m_history.editor().editProjectValues(
        "工程属性", [this](CKorimoDoc &doc) { return CProjectDlg::editDocument(doc, this); });
    if (!edit.m_record || !m_history.perform(edit, this))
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

int CKorimoView::displayResolutionX() const
{
    const bool whole = std::abs(m_fZoom - std::round(m_fZoom)) < 1e-9;
    return whole ? m_settings.m_nZoom * m_nResolutionX
                 : std::max(1, static_cast<int>(std::floor(m_fZoom * m_nResolutionX)));
}

int CKorimoView::displayResolutionY() const
{
    const bool whole = std::abs(m_fZoom - std::round(m_fZoom)) < 1e-9;
    return whole ? m_settings.m_nZoom * m_nResolutionY
                 : std::max(1, static_cast<int>(std::floor(m_fZoom * m_nResolutionY)));
}

void CKorimoView::UpdateScrollSizes()
{
    const bool whole = std::abs(m_fZoom - std::round(m_fZoom)) < 1e-9;
    m_scrollSize = whole ? ScrollSize(paper(), m_settings.m_nZoom, m_nResolutionX, m_nResolutionY)
                         : ScrollSize(paper(), 1, displayResolutionX(), displayResolutionY());
    refreshPlan();
    updateScrollBars();
}

void CKorimoView::refreshPlan()
{
    m_plan =
        PlanSheets(m_doc, m_settings, ComputePageGeometry(paper(), m_settings), PageOutput::Screen);
    m_tiling = SheetTiling{m_scrollSize, kSheetGapPixels};
    m_totalSize = m_tiling.Total(m_plan);
    m_pinnedRuler = QImage();
    m_nPinnedSheet = -1;
}

void CKorimoView::updateScrollBars()
{
    // A page smaller than the window does not scroll; an unknown paper has no page.
    const QSize visible = viewport()->size();
    const int width = std::max(m_totalSize.m_nWidth, 0);
    const int height = std::max(m_totalSize.m_nHeight, 0);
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
    m_pinnedRuler = QImage();
    viewport()->update();
}

void CKorimoView::OnUpdate()
{
    // The node under the pointer belonged to the document as it was.
    if (!m_bDragging) {
        m_bHovering = false;
        m_nHoverNode = 0;
    }
    // Rows and days may have changed, and with them the sheets.
    m_drawingIndex.Clear();
    const PixelSize before = m_totalSize;
    refreshPlan();
    if (!(before == m_totalSize))
        updateScrollBars();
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
    // A pinned ruler stays where it is: the whole window is painted again, from the
    // drawing kept around it.
    if (rulerPins()) {
        m_scrollUncovered += viewport()->rect();
        viewport()->update();
        return;
    }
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
    return QRect(0, 0, std::max(m_totalSize.m_nWidth, 0), std::max(m_totalSize.m_nHeight, 0));
}

// Every sheet that meets pageArea (pixels of the whole drawing), each white and
// clipped to itself; deviceOrigin is the painter's point of the drawing's corner.
void CKorimoView::renderSheets(QPainter &painter, QRect pageArea, QPoint deviceOrigin)
{
    const PageSource source{m_doc, m_settings, paper(), &m_drawingIndex};
    const QSize sheetSize(m_scrollSize.m_nWidth, m_scrollSize.m_nHeight);
    for (int index = 0; index < m_plan.Count(); ++index) {
        const PixelSize at = m_tiling.Origin(m_plan, index);
        const QRect sheet(QPoint(at.m_nWidth, at.m_nHeight), sheetSize);
        if (!sheet.intersects(pageArea))
            continue;
        const QRect onDevice = sheet.translated(deviceOrigin);
        painter.save();
        painter.setClipRect(onDevice & pageArea.translated(deviceOrigin), Qt::IntersectClip);
        painter.fillRect(onDevice, Qt::white);
        RenderSheet(painter, source, m_plan, index, displayResolutionX(), displayResolutionY(),
                    PageOutput::Screen, onDevice.topLeft());
        painter.restore();
    }
}

bool CKorimoView::rulerPins() const
{
    return RulerBandHeight(static_cast<DisplayMode>(m_settings.m_nDisplayMode)) > 0;
}

// When the top of the window lies below a sheet's ruler, that ruler is drawn again
// at the window's top, over the drawing (on screen only).
void CKorimoView::drawPinnedRuler(QPainter &painter, QPoint scroll)
{
    if (!rulerPins() || m_scrollSize.m_nHeight <= 0)
        return;
    const int centreX = scroll.x() + viewport()->width() / 2;
    int index =
        m_tiling.SheetAt(m_plan, std::clamp(centreX, 0, m_totalSize.m_nWidth - 1), scroll.y());
    if (index < 0)
        return;
    const PixelSize at = m_tiling.Origin(m_plan, index);
    const double perUnit = displayResolutionY() / static_cast<double>(kLogicalUnitsPerInch);
    const int bandTop = static_cast<int>(m_settings.m_nTopMargin * perUnit);
    const int bandHeight =
        static_cast<int>(std::ceil(
            RulerBandHeight(static_cast<DisplayMode>(m_settings.m_nDisplayMode)) * perUnit)) +
        1;
    if (scroll.y() <= at.m_nHeight + bandTop)
        return; // the ruler itself is in sight
    if (m_pinnedRuler.isNull() || m_nPinnedSheet != index) {
        const qreal ratio = viewport()->devicePixelRatioF();
        m_pinnedRuler =
            QImage(QSize(m_scrollSize.m_nWidth, bandHeight) * ratio, QImage::Format_RGB32);
        if (m_pinnedRuler.isNull())
            return;
        m_pinnedRuler.setDevicePixelRatio(ratio);
        m_pinnedRuler.fill(Qt::white);
        QPainter band(&m_pinnedRuler);
        RenderSheet(band, PageSource{m_doc, m_settings, paper(), &m_drawingIndex}, m_plan, index,
                    displayResolutionX(), displayResolutionY(), PageOutput::Screen,
                    QPoint(0, -bandTop));
        m_nPinnedSheet = index;
    }
    painter.setClipping(false);
    painter.drawImage(QPoint(at.m_nWidth - scroll.x(), 0), m_pinnedRuler);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(at.m_nWidth - scroll.x(), bandHeight,
                     at.m_nWidth - scroll.x() + m_scrollSize.m_nWidth, bandHeight);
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
    m_overscan.fill(QColor::fromRgb(kOutsidePageColor));
    QPainter painter(&m_overscan);
    renderSheets(painter, wanted, -wanted.topLeft());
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
        renderSheets(painter, exposedPage, -scroll);
    } else {
        painter.drawImage(m_overscanRect.topLeft() - scroll, m_overscan);
    }
    drawPinnedRuler(painter, scroll);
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

// The network point under a window pixel: on the single page the mapping of the
// page, on sheets that of the sheet under the pointer moved by its shift and rows.
std::optional<NetworkPoint> CKorimoView::networkPointAt(QPoint pos) const
{
    const QPoint scroll = scrollPosition();
    const bool whole = std::abs(m_fZoom - std::round(m_fZoom)) < 1e-9;
    ScreenMapping mapping{whole ? int{m_settings.m_nZoom} : 1,
                          whole ? m_nResolutionX : displayResolutionX(),
                          whole ? m_nResolutionY : displayResolutionY(),
                          m_settings.m_nLeftMargin,
                          m_settings.m_nTopMargin,
                          scroll.x(),
                          scroll.y()};
    if (!m_plan.m_bMulti)
        return NetworkPointFromClient(pos.x(), pos.y(), mapping);
    const int index = m_tiling.SheetAt(m_plan, pos.x() + scroll.x(), pos.y() + scroll.y());
    if (index < 0)
        return std::nullopt;
    const PixelSize at = m_tiling.Origin(m_plan, index);
    mapping.scrollX -= at.m_nWidth;
    mapping.scrollY -= at.m_nHeight;
    NetworkPoint point = NetworkPointFromClient(pos.x(), pos.y(), mapping);
    const SheetFrame &frame = m_plan.m_sheets[static_cast<std::size_t>(index)];
    point.x += frame.m_nShiftX;
    point.y += std::int64_t{kRowPitch} * frame.m_nFirstRow;
    return point;
}

void CKorimoView::hoverTest(QPoint pos)
{
    m_bHovering = false;
    m_nHoverNode = 0;
    const std::optional<NetworkPoint> point = networkPointAt(pos);
    const int scale = m_plan.m_bMulti ? m_plan.m_nScale : ScreenScale(m_doc.m_nDateInterval);
    // Through the drawing's index: a move looks only at the works near the pointer.
    const auto node = point ? EndNodeAt(m_doc.m_works, m_drawingIndex.Network(m_doc), scale, *point)
                            : std::nullopt;
    if (node) {
        m_bHovering = true;
        m_nHoverNode = *node;
        viewport()->setCursor(Qt::SizeAllCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void CKorimoView::dragTo(QPoint pos)
{
    const std::optional<NetworkPoint> point = networkPointAt(pos);
    if (!point)
        return;
    // A node move changes rows only: the index keeps its dummy arrows and finds where
    // the works reach again, instead of resolving every name at the next paint.
    std::unique_ptr<CNetworkIndex> network = m_drawingIndex.TakeNetwork();
    CEditResult move = m_history.editor().moveNode(m_nHoverNode, DragRow(point->y));
    if (!move.m_record) {
        m_drawingIndex.KeepNetwork(m_doc, std::move(network)); // nothing moved
        return;
    }
    m_history.perform(std::move(move), this, m_nDragKey);
    if (network)
        network->Relocate(m_doc.m_works);
    m_drawingIndex.KeepNetwork(m_doc, std::move(network));
    markModified();
}

void CKorimoView::mousePressEvent(QMouseEvent *event)
{
    // Qt keeps sending moves to the pressed widget until the release, so the drag
    // follows the pointer outside the window as a mouse capture would.
    if (event->button() != Qt::LeftButton || !m_bHovering)
        return;
    m_bDragging = true;
    m_nDragKey = m_history.nextMergeKey();
    viewport()->setCursor(Qt::SizeAllCursor);
}

void CKorimoView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bDragging = false;
    viewport()->unsetCursor();
}

void CKorimoView::wheelEvent(QWheelEvent *event)
{
    // Ctrl + wheel zooms about the pointer; the wheel alone scrolls.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int steps = event->angleDelta().y();
    if (steps == 0)
        return;
    const QPoint anchor = event->position().toPoint();
    SetZoom(steps > 0 ? ZoomedIn(m_fZoom) : ZoomedOut(m_fZoom), anchor);
    event->accept();
}

void CKorimoView::markModified()
{
    emit documentModified();
}

void CKorimoView::documentChanged(const CDocumentChange &change)
{
    // Any change to a work may move it or what it links to.
    if (change.m_bWorks || change.m_bRows || change.m_bLayout || change.m_bReplaced)
        m_drawingIndex.Clear();
    if (change.m_bReplaced || change.m_bRows)
        OnUpdate(); // the node under the pointer may be gone
    else if (change.m_bLayout)
        repaintAll();
}

} // namespace korimo

#pragma once

#include "core/drawing/drawing_index.h"
#include "core/drawing/node_hit_test.h"
#include "core/drawing/page_geometry.h"
#include "core/drawing/sheet_layout.h"
#include "core/model/view_settings.h"
#include "gui/common/command_target.h"
#include "gui/view/printing.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <optional>

class QPainter;
class QSettings;

namespace korimo {

class CDocumentHistory;
class CKorimoDoc;
struct CDocumentChange;

// The scrolling page of the main window. Shows one of the three drawings of the
// document on a page the size of the printer's paper, at a zoom, and lets the user
// drag end nodes of the double-code network to other rows. Owns the view settings
// (margins, switches, zoom, mode) and the printer settings for the session.
class CKorimoView : public QAbstractScrollArea, public korimo::CCommandTarget
{
    Q_OBJECT

public:
    // Every change the view makes (node drags, its dialogs) is a step of history,
    // and the view repaints when history says the drawings changed.
    explicit CKorimoView(CDocumentHistory &history, QWidget *parent = nullptr);
    // A view with a history of its own.
    explicit CKorimoView(CKorimoDoc &doc, QWidget *parent = nullptr);
    ~CKorimoView() override;

    // Display modes, zoom, display settings, rest days, project properties,
    // picture export, print, print preview and print setup.
    bool OnCommand(int id) override;
    bool commandState(int id, korimo::CCommandState &state) const override;

    void OnDoubleCodeChart();
    void OnSingleCodeChart();
    void OnGanttChart();
    void OnZoomIn();
    void OnZoomOut();
    void OnFitWidth();  // "适合页宽": one sheet's width fills the window
    void OnFitPage();   // "适合页面": one whole sheet fits the window
    void OnPageSetup(); // "页面设置": one page or several sheets
    void OnShowAllPredecessors();
    void OnDisplaySettings();
    void OnRestDays();
    void OnProjectProperties();
    void OnSaveAsPicture();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();

    // Switches the drawing; repaints only when the mode changes.
    void SetDisplayMode(DisplayMode mode);
    // Recomputes the page and the scrollable size from the paper, zoom and resolution.
    void UpdateScrollSizes();
    // Repaints after the document changed elsewhere (new, open, analysis, work edits).
    void OnUpdate();
    // Where the user's choices of page mode and predecessor links are kept; read
    // at once, written when they change. None in tests: the defaults hold.
    void setUserSettings(QSettings *settings);
    // The page mode and the sheets wide, as "页面设置" sets them.
    void SetPageMode(PageMode mode, int sheetsWide);
    // Magnification; whole numbers are the zoom steps, the fit commands go between.
    void SetZoom(double zoom, QPoint anchor);
    double zoom() const { return m_fZoom; }

    const ViewSettings &settings() const { return m_settings; }
    // Replaces the view settings (the application restores the stored options).
    void setSettings(const ViewSettings &settings);
    PaperSize paper() const { return m_printSetup.paper(); }
    PixelSize scrollSize() const { return m_scrollSize; } // one sheet
    PixelSize totalSize() const { return m_totalSize; }   // all sheets with their gaps
    const SheetPlan &sheetPlan() const { return m_plan; }
    int resolutionX() const { return m_nResolutionX; }
    int resolutionY() const { return m_nResolutionY; }
    CPrintSetup &printSetup() { return m_printSetup; }
    CKorimoDoc &document() { return m_doc; }

signals:
    // The view changed the document (a node drag or a confirmed dialog).
    void documentModified();
    // "显示设置" was confirmed: the settings may hold new options to keep.
    void displaySettingsConfirmed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void updateScrollBars();
    QRect pageRect() const;
    void drawAroundWindow(QPoint scroll);
    void repaintAll();
    void markModified();
    void documentChanged(const CDocumentChange &change);
    QPoint scrollPosition() const;
    std::optional<NetworkPoint> networkPointAt(QPoint pos) const;
    int displayResolutionX() const;
    int displayResolutionY() const;
    void refreshPlan();
    void renderSheets(QPainter &painter, QRect pageArea, QPoint deviceOrigin);
    bool rulerPins() const;
    void drawPinnedRuler(QPainter &painter, QPoint scroll);
    void storeUserSettings() const;
    void hoverTest(QPoint pos);
    void dragTo(QPoint pos);

    std::unique_ptr<CDocumentHistory> m_pOwnHistory;
    CDocumentHistory &m_history;
    CKorimoDoc &m_doc;
    ViewSettings m_settings;
    CPrintSetup m_printSetup;
    PixelSize m_scrollSize;
    PixelSize m_totalSize;
    SheetPlan m_plan;
    SheetTiling m_tiling;
    double m_fZoom = 1.0;
    QSettings *m_pUserSettings = nullptr;
    // The ruler band of one sheet, drawn once and kept while scrolling.
    QImage m_pinnedRuler;
    int m_nPinnedSheet = -1;
    int m_nResolutionX = 96;
    int m_nResolutionY = 96;
    std::int32_t m_nHoverNode = 0;
    bool m_bHovering = false;
    bool m_bDragging = false;
    int m_nDragKey = 0; // the moves of one drag make one undo step
    // The page drawn around the window, in page pixels, for scrolling without drawing.
    QImage m_overscan;
    QRect m_overscanRect;
    QRegion m_scrollUncovered; // window strips uncovered by scrolling since the last paint
    // Where the works lie, kept from paint to paint; dropped whenever the works change.
    CDrawingIndex m_drawingIndex{BoxSearch::Tree};
};

} // namespace korimo

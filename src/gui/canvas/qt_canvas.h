#pragma once

#include "core/drawing/canvas.h"
#include "gui/canvas/repeat_memo.h"
#include "gui/canvas/text_line_cache.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRectF>
#include <QRegion>

#include <optional>
#include <string>
#include <vector>

namespace korimo {

// CCanvas on a QPainter with the isotropic mapping the drawings assume: 2000 logical
// units are one inch of the device, equal on both axes (the smaller resolution wins
// when they differ), y down. The same canvas serves screen, picture, print, preview,
// PDF and SVG; only the resolution and the viewport origin differ.
class CQtCanvas final : public CCanvas
{
public:
    // pixelsPerInch: device pixels per logical inch, zoom included on screen.
    // viewportOrigin: the device point onto which the window origin maps.
    CQtCanvas(QPainter &painter, int pixelsPerInchX, int pixelsPerInchY,
              QPoint viewportOrigin = {});
    ~CQtCanvas() override;
    CQtCanvas(const CQtCanvas &) = delete;
    CQtCanvas &operator=(const CQtCanvas &) = delete;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void RectangleOutline(const CRect &rect) override;
    void Ellipse(const CRect &rect) override;
    void DrawText(std::string_view text, const CRect &rect, unsigned flags) override;
    int TextWidth(std::string_view text) const override;
    void FillSolidRect(const CRect &rect, CColor color) override;
    void SetPixel(int x, int y, CColor color) override;
    CPen SelectPen(const CPen &pen) override;
    CFont SelectFont(const CFont &font) override;
    CColor SetTextColor(CColor color) override;
    CPoint GetWindowOrg() const override { return m_state.origin; }
    void SetWindowOrg(CPoint origin) override;
    void IntersectClipRect(const CRect &rect) override;
    void Save() override;
    void Restore() override;
    std::optional<CRect> VisibleArea() const override;

    // Paper output: lines of width 0 are drawn this wide (logical units) instead of one
    // device dot, and so are the single pixels of a zigzag. 0 keeps device dots.
    void SetMinimumLineWidth(double logicalWidth);

    // The Qt font for a canvas font: 宋体 where it exists, else a Song (Ming) face
    // whose PDF text reads back as the characters drawn.
    static QFont ToQFont(const CFont &font);

private:
    struct State
    {
        CPen pen;
        CFont font;
        CColor textColor = kBlack;
        CPoint origin;
        std::optional<QRectF> clip; // device coordinates
    };

    void ApplyFont();
    void ApplyTransform();
    void ApplyClip();
    QPointF ToDevice(double x, double y) const;
    std::optional<QRectF> LogicalClip() const; // the clip at the current origin
    // Cuts the segment to the clip; false when nothing of it is left.
    bool ClipSegment(QPointF &from, QPointF &to) const;
    // One line of text in cell with Qt flags, blanked behind, clipped to the cell.
    void DrawTextLine(const QString &text, const QRectF &cell, int qtFlags, const QFont &font);
    // Word-wrapped text: every line shown inside the cell, the font made smaller when
    // the lines at its real line height would not fit.
    void DrawWrappedText(const QString &text, const QRectF &cell, int qtFlags);
    // Pens are made once per canvas. On raster devices the painter takes the selected
    // pen only before a call that strokes, and only when it holds another: charts
    // select and restore pens around parts that mostly draw nothing. Other devices
    // record every pen change (a new SVG group), so there the pen is set at once.
    void ApplyPen();
    void SyncPen();
    std::size_t MadePen(); // index in m_madePens of the pen of m_state
    void FlushPixels();
    // False when nothing of the logical box, widened by the current pen, can reach
    // the device: such calls are skipped, which leaves the picture unchanged.
    bool Reaches(double left, double top, double right, double bottom) const;
    // The key of a repeatable call: its kind and rectangle, then every piece of the
    // state a drawing call reads (origin, pen, clip, font, text colour).
    const std::string &CallKey(char kind, const CRect &rect, std::string_view text = {},
                               unsigned flags = 0);
    // The device pixels a call within rect can change, reach pixels around it, and
    // the memo's frame the call leaves alone.
    QRect CallRegion(const CRect &rect, double reach) const;

    QPainter &m_painter;
    double m_fScale = 1.0; // device pixels per logical unit
    QPoint m_viewportOrigin;
    QRectF m_deviceBounds; // empty when the device does not tell its size
    QRegion m_baseClip;    // the caller's clip, device coordinates
    bool m_bBaseClip = false;
    // SVG output ignores clip paths: there the canvas cuts lines and texts itself.
    bool m_bManualClip = false;
    // Raster devices (images, windows) draw single lines from laid-out lines kept
    // for the canvas; vector and paper output keep QPainter's own text calls.
    bool m_bRaster = false;
    bool m_bOpaqueShapes = false;
    CTextLineCache m_textLines;
    CRepeatMemo m_repeats;
    std::string m_strKey;
    double m_fMinLineWidth = 0.0;
    State m_state;
    std::vector<State> m_saved;
    struct PenMade
    {
        CPen pen;
        double fMinLineWidth = 0.0;
        QPen qpen;
    };
    std::vector<PenMade> m_madePens;
    bool m_bPenSynced = false;          // the painter holds the pen of m_state
    std::size_t m_nPainterPen = kNoPen; // the made pen the painter holds
    static constexpr std::size_t kNoPen = static_cast<std::size_t>(-1);
    CPoint m_position;
    QFont m_qfont;
    // Single pixels are batched per colour and drawn before the next other call, so
    // a zigzag of thousands of points costs one painter call.
    QPolygon m_pendingPixels;
    // Where a dot can show on a raster device: dots elsewhere are not kept.
    QRect m_pixelArea;
    bool m_bPixelArea = false;
    CRect m_dotArea; // logical, at the current origin: dots outside never show
    QColor m_pendingColor;
    CColor m_pendingCColor;
    bool m_bPendingColor = false;
};

} // namespace korimo

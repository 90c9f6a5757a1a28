#include "gui/canvas/qt_canvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace korimo {

namespace {

QColor toQColor(CColor color)
{
    return QColor(color.r, color.g, color.b);
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRectF toQRectF(const CRect &rect)
{
    return QRectF(rect.left, rect.top, rect.Width(), rect.Height());
}

// Vertical alignment applies only to single lines, as with the classic DrawText.
int toQtFlags(unsigned flags)
{
    int qt = 0;
    if (flags & kTextCenter)
        qt |= Qt::AlignHCenter;
    else if (flags & kTextRight)
        qt |= Qt::AlignRight;
    else
        qt |= Qt::AlignLeft;
    if (flags & kTextSingleLine) {
        qt |= Qt::TextSingleLine;
        if (flags & kTextBottom)
            qt |= Qt::AlignBottom;
        else if (flags & kTextVCenter)
            qt |= Qt::AlignVCenter;
        else
            qt |= Qt::AlignTop;
    } else {
        qt |= Qt::AlignTop;
        if (flags & kTextWordBreak)
            qt |= Qt::TextWordWrap;
    }
    return qt;
}

} // namespace

CQtCanvas::CQtCanvas(QPainter &painter, int pixelsPerInchX, int pixelsPerInchY,
                     QPoint viewportOrigin)
    : m_painter(painter),
      m_fScale(std::max(1, std::min(pixelsPerInchX, pixelsPerInchY)) / double{kLogicalUnitsPerInch}),
      m_viewportOrigin(viewportOrigin)
{
    if (const QPaintDevice *device = m_painter.device())
        m_deviceBounds = QRectF(0, 0, device->width(), device->height());
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setBrush(Qt::white);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_qfont = ToQFont(m_state.font);
    ApplyTransform();
    ApplyPen();
}

CQtCanvas::~CQtCanvas()
{
    FlushPixels();
    m_painter.restore();
}

QFont CQtCanvas::ToQFont(const CFont &font)
{
    // Song (Ming) faces in order of preference. AR PL UMing comes before Noto CJK:
    // Noto shares one glyph between a radical and its ideograph (U+2F2F and U+5DE5),
    // and Qt's PDF writer maps each glyph back to its lowest code point, so a PDF's
    // text would read back as radicals (⼯ for 工). UMing's lines are also close to
    // the one em of the classic Song face. The first face installed leads the list,
    // so that vector output (SVG) names a face the reader can have.
    QStringList families{toQString(font.face), QStringLiteral("SimSun"),
                         QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                         QStringLiteral("Noto Sans CJK SC")};
    const auto installed = std::find_if(families.begin(), families.end(), [](const QString &family) {
        return QFontDatabase::hasFamily(family);
    });
    if (installed != families.end())
        families.move(static_cast<qsizetype>(installed - families.begin()), 0);
    QFont qfont;
    qfont.setFamilies(families);
    // Logical units throughout; the painter's transform scales the glyphs, and no
    // hinting keeps widths the same at every zoom and on paper.
    qfont.setPixelSize(std::max(1, font.height));
    if (font.height > 0 && font.width > 0) {
        // A full-width glyph is one em; the width asks for two average characters per em.
        qfont.setStretch(std::clamp(font.width * 2 * 100 / font.height, 1, 4000));
    }
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

void CQtCanvas::ApplyTransform()
{
    const double dx = m_viewportOrigin.x() - m_state.origin.x * m_fScale;
    const double dy = m_viewportOrigin.y() - m_state.origin.y * m_fScale;
    m_painter.setTransform(QTransform(m_fScale, 0, 0, m_fScale, dx, dy));
}

void CQtCanvas::ApplyPen()
{
    const CPen &pen = m_state.pen;
    QPen qpen(toQColor(pen.color));
    qpen.setStyle(pen.style == PenStyle::Dot       ? Qt::DotLine
                  : pen.style == PenStyle::DashDot ? Qt::DashDotLine
                                                   : Qt::SolidLine);
    if (pen.width <= 0) {
        qpen.setWidth(0); // cosmetic: one device pixel
        qpen.setCapStyle(Qt::FlatCap);
    } else {
        qpen.setWidthF(pen.width);
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
    }
    m_painter.setPen(qpen);
}

bool CQtCanvas::Reaches(double left, double top, double right, double bottom) const
{
    if (m_deviceBounds.isEmpty())
        return true;
    const double reach = m_state.pen.width / 2.0 + 2.0 / m_fScale; // pen and rounding
    const auto device = [this](double x, double y) {
        return QPointF(m_viewportOrigin.x() + (x - m_state.origin.x) * m_fScale,
                       m_viewportOrigin.y() + (y - m_state.origin.y) * m_fScale);
    };
    const QRectF box = QRectF(device(std::min(left, right) - reach, std::min(top, bottom) - reach),
                              device(std::max(left, right) + reach, std::max(top, bottom) + reach));
    return box.intersects(m_deviceBounds);
}

void CQtCanvas::FlushPixels()
{
    if (m_pendingPixels.isEmpty())
        return;
    m_painter.save();
    m_painter.resetTransform();
    m_painter.setClipping(false);
    m_painter.setPen(QPen(m_pendingColor, 0));
    m_painter.drawPoints(m_pendingPixels);
    m_painter.restore();
    m_pendingPixels.clear();
}

void CQtCanvas::MoveTo(int x, int y)
{
    m_position = {x, y};
}

void CQtCanvas::LineTo(int x, int y)
{
    FlushPixels();
    if (Reaches(m_position.x, m_position.y, x, y))
        m_painter.drawLine(QPointF(m_position.x, m_position.y), QPointF(x, y));
    m_position = {x, y};
}

void CQtCanvas::RectangleOutline(const CRect &rect)
{
    FlushPixels();
    if (!Reaches(rect.left, rect.top, rect.right, rect.bottom))
        return;
    m_painter.save();
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(toQRectF(rect));
    m_painter.restore();
}

void CQtCanvas::Ellipse(const CRect &rect)
{
    FlushPixels();
    if (Reaches(rect.left, rect.top, rect.right, rect.bottom))
        m_painter.drawEllipse(toQRectF(rect));
}

void CQtCanvas::DrawText(std::string_view text, const CRect &rect, unsigned flags)
{
    FlushPixels();
    // Clipped to the cell: a cell of no size shows nothing.
    if (text.empty() || rect.Width() <= 0 || rect.Height() <= 0 ||
        !Reaches(rect.left, rect.top, rect.right, rect.bottom))
        return;
    const QString qtext = toQString(text);
    const QRectF cell = toQRectF(rect);
    const int qtFlags = toQtFlags(flags);
    m_painter.save();
    m_painter.setClipRect(cell, Qt::IntersectClip);
    m_painter.setFont(m_qfont);
    // Opaque text: the extent of the glyphs is blanked white first. CJK lines are
    // taller than the classic Song face's one em (UMing 1.05 em, Noto CJK 1.45 em);
    // the blank keeps to the em so that it does not eat the rules of narrow cells.
    QRectF extent = m_painter.boundingRect(cell, qtFlags, qtext);
    const double inset = std::max(0.0, (QFontMetricsF(m_qfont).height() - m_qfont.pixelSize()) / 2);
    extent.adjust(0, inset, 0, -inset);
    m_painter.fillRect(extent, Qt::white);
    m_painter.setPen(toQColor(m_state.textColor));
    m_painter.drawText(cell, qtFlags, qtext);
    m_painter.restore();
}

int CQtCanvas::TextWidth(std::string_view text) const
{
    const QFontMetricsF metrics(m_qfont);
    return static_cast<int>(metrics.horizontalAdvance(toQString(text)));
}

void CQtCanvas::FillSolidRect(const CRect &rect, CColor color)
{
    FlushPixels();
    if (rect.Width() <= 0 || rect.Height() <= 0 ||
        !Reaches(rect.left, rect.top, rect.right, rect.bottom))
        return;
    m_painter.fillRect(toQRectF(rect), toQColor(color));
}

void CQtCanvas::SetPixel(int x, int y, CColor color)
{
    const QColor qcolor = toQColor(color);
    if (!m_pendingPixels.isEmpty() && qcolor != m_pendingColor)
        FlushPixels();
    m_pendingColor = qcolor;
    const double px = m_viewportOrigin.x() + (x - m_state.origin.x) * m_fScale;
    const double py = m_viewportOrigin.y() + (y - m_state.origin.y) * m_fScale;
    m_pendingPixels.append(
        QPoint(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))));
}

CPen CQtCanvas::SelectPen(const CPen &pen)
{
    FlushPixels();
    CPen previous = std::exchange(m_state.pen, pen);
    ApplyPen();
    return previous;
}

CFont CQtCanvas::SelectFont(const CFont &font)
{
    CFont previous = std::exchange(m_state.font, font);
    m_qfont = ToQFont(font);
    return previous;
}

CColor CQtCanvas::SetTextColor(CColor color)
{
    return std::exchange(m_state.textColor, color);
}

void CQtCanvas::SetWindowOrg(CPoint origin)
{
    FlushPixels();
    m_state.origin = origin;
    ApplyTransform();
}

void CQtCanvas::Save()
{
    m_saved.push_back(m_state);
}

void CQtCanvas::Restore()
{
    if (m_saved.empty())
        return;
    FlushPixels();
    m_state = m_saved.back();
    m_saved.pop_back();
    m_qfont = ToQFont(m_state.font);
    ApplyTransform();
    ApplyPen();
}

} // namespace korimo

#include "gui/canvas/qt_canvas.h"

#include "gui/canvas/text_width_cache.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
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

namespace {

// Resolving a font's families costs fontconfig lookups, and every page or sheet
// asks for the same few fonts again; each is made once (on the one GUI thread).
const QFont &cachedQFont(const CFont &font)
{
    static std::map<std::tuple<std::string, int, int, int>, QFont> cache;
    const auto key = std::make_tuple(font.face, font.height, font.width, font.weight);
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, CQtCanvas::ToQFont(font)).first;
    return found->second;
}

} // namespace

CQtCanvas::CQtCanvas(QPainter &painter, int pixelsPerInchX, int pixelsPerInchY,
                     QPoint viewportOrigin)
    : m_painter(painter), m_fScale(std::max(1, std::min(pixelsPerInchX, pixelsPerInchY)) /
                                   double{kLogicalUnitsPerInch}),
      m_viewportOrigin(viewportOrigin), m_repeats(painter)
{
    if (const QPaintDevice *device = m_painter.device())
        m_deviceBounds = QRectF(0, 0, device->width(), device->height());
    if (const QPaintEngine *engine = m_painter.paintEngine()) {
        m_bManualClip = engine->type() == QPaintEngine::SVG;
        m_bRaster = engine->type() == QPaintEngine::Raster;
    }
    m_bBaseClip = m_painter.hasClipping();
    if (m_bBaseClip)
        m_baseClip = m_painter.transform().map(m_painter.clipRegion());
    if (m_bRaster && !m_deviceBounds.isEmpty()) {
        // Two pixels to spare on every side, for any rounding of a dot's position.
        m_pixelArea = m_deviceBounds.toAlignedRect();
        if (m_bBaseClip)
            m_pixelArea &= m_baseClip.boundingRect();
        m_pixelArea.adjust(-2, -2, 2, 2);
        m_bPixelArea = true;
    }
    // Aliased shapes in opaque colours over the painter's pixels: each pixel is left
    // or set to the shape's colour.
    m_bOpaqueShapes = m_painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                      m_painter.opacity() == 1.0;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setBrush(Qt::white);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    ApplyFont();
    ApplyTransform();
    ApplyPen();
    ApplyClip();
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
    const auto installed =
        std::find_if(families.begin(), families.end(),
                     [](const QString &family) { return QFontDatabase::hasFamily(family); });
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

void CQtCanvas::ApplyFont()
{
    m_qfont = cachedQFont(m_state.font);
    // The painter holds the current font between texts: setting a font resolves it
    // against the device again, which costs more than drawing a short text.
    m_painter.setFont(m_qfont);
}

void CQtCanvas::ApplyTransform()
{
    const double dx = m_viewportOrigin.x() - m_state.origin.x * m_fScale;
    const double dy = m_viewportOrigin.y() - m_state.origin.y * m_fScale;
    m_painter.setTransform(QTransform(m_fScale, 0, 0, m_fScale, dx, dy));
    if (m_bPixelArea) {
        // A logical unit beyond the positions that map into the dot area: a dot
        // outside maps outside it, whatever the rounding.
        const auto logical = [this](double device, int origin, int viewport) {
            return origin + (device - viewport) / m_fScale;
        };
        const auto whole = [](double v) { return static_cast<int>(std::clamp(v, -2e9, 2e9)); };
        const QRect &area = m_pixelArea;
        const QPoint &view = m_viewportOrigin;
        const CPoint &origin = m_state.origin;
        m_dotArea = {whole(std::floor(logical(area.left(), origin.x, view.x())) - 1),
                     whole(std::floor(logical(area.top(), origin.y, view.y())) - 1),
                     whole(std::ceil(logical(area.right() + 1, origin.x, view.x())) + 1),
                     whole(std::ceil(logical(area.bottom() + 1, origin.y, view.y())) + 1)};
    }
}

std::size_t CQtCanvas::MadePen()
{
    const CPen &pen = m_state.pen;
    for (std::size_t i = 0; i < m_madePens.size(); ++i)
        if (m_madePens[i].pen == pen && m_madePens[i].fMinLineWidth == m_fMinLineWidth)
            return i;
    constexpr std::size_t kMaxMadePens = 32;
    if (m_madePens.size() >= kMaxMadePens) {
        m_madePens.clear();
        m_nPainterPen = kNoPen;
    }
    QPen qpen(toQColor(pen.color));
    qpen.setStyle(pen.style == PenStyle::Dot       ? Qt::DotLine
                  : pen.style == PenStyle::DashDot ? Qt::DashDotLine
                                                   : Qt::SolidLine);
    if (pen.width <= 0 && m_fMinLineWidth > 0) {
        qpen.setWidthF(m_fMinLineWidth); // a printer dot is too thin to see
        qpen.setCapStyle(Qt::FlatCap);
    } else if (pen.width <= 0) {
        qpen.setWidth(0); // cosmetic: one device pixel
        qpen.setCapStyle(Qt::FlatCap);
    } else {
        qpen.setWidthF(pen.width);
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
    }
    m_madePens.push_back({pen, m_fMinLineWidth, qpen});
    return m_madePens.size() - 1;
}

void CQtCanvas::ApplyPen()
{
    m_bPenSynced = false;
    if (!m_bRaster)
        SyncPen();
}

void CQtCanvas::SyncPen()
{
    if (m_bPenSynced)
        return;
    m_bPenSynced = true;
    const std::size_t made = MadePen();
    // Vector and paper engines note every pen set, so there each one is passed on.
    if (m_bRaster && made == m_nPainterPen)
        return;
    m_nPainterPen = made;
    m_painter.setPen(m_madePens[made].qpen);
}

void CQtCanvas::SetMinimumLineWidth(double logicalWidth)
{
    m_fMinLineWidth = std::max(0.0, logicalWidth);
    ApplyPen();
}

QPointF CQtCanvas::ToDevice(double x, double y) const
{
    return QPointF(m_viewportOrigin.x() + (x - m_state.origin.x) * m_fScale,
                   m_viewportOrigin.y() + (y - m_state.origin.y) * m_fScale);
}

bool CQtCanvas::Reaches(double left, double top, double right, double bottom) const
{
    const double reach = std::max<double>(m_state.pen.width, m_fMinLineWidth) / 2.0 +
                         2.0 / m_fScale; // pen and rounding
    const QRectF box =
        QRectF(ToDevice(std::min(left, right) - reach, std::min(top, bottom) - reach),
               ToDevice(std::max(left, right) + reach, std::max(top, bottom) + reach));
    if (m_state.clip && !box.intersects(*m_state.clip))
        return false;
    return m_deviceBounds.isEmpty() || box.intersects(m_deviceBounds);
}

const std::string &CQtCanvas::CallKey(char kind, const CRect &rect, std::string_view text,
                                      unsigned flags)
{
    std::string &key = m_strKey;
    key.clear();
    const auto add = [&key](const auto &value) {
        key.append(reinterpret_cast<const char *>(&value), sizeof value);
    };
    key += kind;
    for (const int value :
         {rect.left, rect.top, rect.right, rect.bottom, m_state.origin.x, m_state.origin.y,
          static_cast<int>(m_state.pen.style), m_state.pen.width, m_state.font.height,
          m_state.font.width, m_state.font.weight})
        add(value);
    for (const CColor color : {m_state.pen.color, m_state.textColor})
        key.append(
            {static_cast<char>(color.r), static_cast<char>(color.g), static_cast<char>(color.b)});
    add(m_fMinLineWidth);
    add(flags);
    key += m_state.clip ? 'c' : 'n';
    if (m_state.clip) {
        for (const double edge : {m_state.clip->left(), m_state.clip->top(), m_state.clip->right(),
                                  m_state.clip->bottom()})
            add(edge);
    }
    add(m_state.font.face.size());
    key += m_state.font.face;
    key += text;
    return key;
}

QRect CQtCanvas::CallRegion(const CRect &rect, double reach) const
{
    // Then the frame the memo checks stays untouched.
    reach += CRepeatMemo::kFrame;
    const QPointF a = ToDevice(rect.left, rect.top);
    const QPointF b = ToDevice(rect.right, rect.bottom);
    const auto pixel = [](double v) { return static_cast<int>(std::clamp(v, -1e6, 1e6)); };
    return QRect(QPoint(pixel(std::floor(std::min(a.x(), b.x()) - reach)),
                        pixel(std::floor(std::min(a.y(), b.y()) - reach))),
                 QPoint(pixel(std::ceil(std::max(a.x(), b.x()) + reach)),
                        pixel(std::ceil(std::max(a.y(), b.y()) + reach))));
}

void CQtCanvas::ApplyClip()
{
    const QTransform transform = m_painter.transform();
    m_painter.resetTransform();
    // No clip at all, not one switched off: a clip merely disabled comes back for the
    // next intersecting clip (a text's cell), and recorded pictures replay it so.
    if (m_bBaseClip)
        m_painter.setClipRegion(m_baseClip, Qt::ReplaceClip);
    else
        m_painter.setClipRegion(QRegion(), Qt::NoClip);
    if (m_state.clip)
        m_painter.setClipRect(*m_state.clip, m_bBaseClip ? Qt::IntersectClip : Qt::ReplaceClip);
    m_painter.setTransform(transform);
}

void CQtCanvas::IntersectClipRect(const CRect &rect)
{
    FlushPixels();
    QRectF device = QRectF(ToDevice(rect.left, rect.top), ToDevice(rect.right, rect.bottom));
    if (m_state.clip)
        device &= *m_state.clip;
    m_state.clip = device;
    ApplyClip();
}

void CQtCanvas::FlushPixels()
{
    if (m_pendingPixels.isEmpty())
        return;
    m_painter.save();
    m_painter.resetTransform();
    if (m_fMinLineWidth > 0) {
        // On paper the points of a zigzag are joined into runs drawn with the minimum
        // width; one printer dot each would vanish.
        QPen pen(m_pendingColor, m_fMinLineWidth * m_fScale);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        m_painter.setPen(pen);
        qsizetype start = 0;
        for (qsizetype i = 1; i <= m_pendingPixels.size(); ++i) {
            const bool ends = i == m_pendingPixels.size() ||
                              (m_pendingPixels[i] - m_pendingPixels[i - 1]).manhattanLength() > 3;
            if (!ends)
                continue;
            if (i - start == 1)
                m_painter.drawPoint(m_pendingPixels[start]);
            else
                m_painter.drawPolyline(m_pendingPixels.constData() + start,
                                       static_cast<int>(i - start));
            start = i;
        }
    } else {
        m_painter.setPen(QPen(m_pendingColor, 0));
        m_painter.drawPoints(m_pendingPixels);
    }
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
    QPointF from(m_position.x, m_position.y);
    QPointF to(x, y);
    m_position = {x, y};
    if (!Reaches(from.x(), from.y(), to.x(), to.y()))
        return;
    if (m_bManualClip && !ClipSegment(from, to))
        return;
    SyncPen();
    m_painter.drawLine(from, to);
}

std::optional<CRect> CQtCanvas::VisibleArea() const
{
    std::optional<QRectF> device;
    const auto narrow = [&device](const QRectF &rect) {
        device = device ? (*device & rect) : rect;
    };
    if (!m_deviceBounds.isEmpty())
        narrow(m_deviceBounds);
    if (m_bBaseClip)
        narrow(QRectF(m_baseClip.boundingRect()));
    if (m_state.clip)
        narrow(*m_state.clip);
    if (!device)
        return std::nullopt;
    // Whole logical units outward, and a device pixel to spare for rounding and pens.
    const double spare = 2.0 / m_fScale;
    const auto logicalX = [this](double x) {
        return m_state.origin.x + (x - m_viewportOrigin.x()) / m_fScale;
    };
    const auto logicalY = [this](double y) {
        return m_state.origin.y + (y - m_viewportOrigin.y()) / m_fScale;
    };
    const auto clampFloor = [](double v) {
        return static_cast<int>(std::clamp(std::floor(v), -1e9, 1e9));
    };
    const auto clampCeil = [](double v) {
        return static_cast<int>(std::clamp(std::ceil(v), -1e9, 1e9));
    };
    return CRect{clampFloor(logicalX(device->left()) - spare),
                 clampFloor(logicalY(device->top()) - spare),
                 clampCeil(logicalX(device->right()) + spare),
                 clampCeil(logicalY(device->bottom()) + spare)};
}

std::optional<QRectF> CQtCanvas::LogicalClip() const
{
    if (!m_state.clip)
        return std::nullopt;
    const auto logical = [this](QPointF device) {
        return QPointF(m_state.origin.x + (device.x() - m_viewportOrigin.x()) / m_fScale,
                       m_state.origin.y + (device.y() - m_viewportOrigin.y()) / m_fScale);
    };
    return QRectF(logical(m_state.clip->topLeft()), logical(m_state.clip->bottomRight()));
}

bool CQtCanvas::ClipSegment(QPointF &from, QPointF &to) const
{
    const std::optional<QRectF> clip = LogicalClip();
    if (!clip)
        return true;
    // Liang-Barsky: the part of the segment inside the rectangle, if any.
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {from.x() - clip->left(), clip->right() - from.x(), from.y() - clip->top(),
                         clip->bottom() - from.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = from;
    from = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    to = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

void CQtCanvas::RectangleOutline(const CRect &rect)
{
    FlushPixels();
    if (!Reaches(rect.left, rect.top, rect.right, rect.bottom))
        return;
    if (m_bManualClip && m_state.clip) {
        const CPoint saved = m_position;
        MoveTo(rect.left, rect.top);
        LineTo(rect.right, rect.top);
        LineTo(rect.right, rect.bottom);
        LineTo(rect.left, rect.bottom);
        LineTo(rect.left, rect.top);
        m_position = saved;
        return;
    }
    SyncPen();
    m_painter.save();
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(toQRectF(rect));
    m_painter.restore();
}

void CQtCanvas::Ellipse(const CRect &rect)
{
    FlushPixels();
    if (!Reaches(rect.left, rect.top, rect.right, rect.bottom))
        return;
    // Without a clip of its own the SVG shows a node only when it lies wholly inside.
    if (m_bManualClip) {
        if (const auto clip = LogicalClip(); clip && !clip->contains(toQRectF(rect)))
            return;
    }
    // Pen and rounding around the box.
    const double reach =
        std::max<double>(m_state.pen.width, m_fMinLineWidth) / 2.0 * m_fScale + 3.0;
    if (m_repeats.Enabled() && m_repeats.Begin(CallKey('e', rect), CallRegion(rect, reach),
                                               m_bOpaqueShapes ? CRepeatMemo::Reads::OwnShape
                                                               : CRepeatMemo::Reads::Region))
        return;
    SyncPen();
    m_painter.drawEllipse(toQRectF(rect));
    m_repeats.End();
}

namespace {

// The lines a word-wrapped text breaks into at width, as the layout engine breaks
// them (CJK text anywhere, other text at word boundaries where it can).
QStringList wrapLines(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

void CQtCanvas::DrawTextLine(const QString &text, const QRectF &cell, int qtFlags,
                             const QFont &font)
{
    m_painter.save();
    m_painter.setClipRect(cell, Qt::IntersectClip);
    if (&font != &m_qfont)
        m_painter.setFont(font);
    // Opaque text: the extent of the glyphs is blanked white first. CJK lines are
    // taller than the classic Song face's one em (UMing 1.05 em, Noto CJK 1.45 em);
    // the blank keeps to the em so that it does not eat the rules of narrow cells.
    const QFontMetricsF metrics(font);
    const CTextLineCache::Line *laidOut = m_bRaster ? m_textLines.Find(m_painter, text) : nullptr;
    QRectF extent = laidOut ? CTextLineCache::Extent(*laidOut, cell, qtFlags)
                            : m_painter.boundingRect(cell, qtFlags, text);
    const double inset = std::max(0.0, (metrics.height() - font.pixelSize()) / 2);
    extent.adjust(0, inset, 0, -inset);
    if (!m_bManualClip) {
        m_painter.fillRect(extent, Qt::white);
        m_painter.setPen(toQColor(m_state.textColor));
        if (laidOut)
            CTextLineCache::Draw(m_painter, *laidOut, cell, qtFlags);
        else
            m_painter.drawText(cell, qtFlags, text);
        m_painter.restore();
        return;
    }
    // The SVG keeps every glyph that lies wholly inside the cell (and the clip), at
    // the place the layout gave it, and drops the others.
    QRectF area = cell;
    if (const auto clip = LogicalClip())
        area &= *clip;
    const double slack = 0.5;
    QString kept;
    double keptLeft = 0.0;
    double keptRight = 0.0;
    double x = extent.left();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString glyph = text.mid(i, length);
        const double advance = metrics.horizontalAdvance(glyph);
        if (x >= area.left() - slack && x + advance <= area.right() + slack) {
            if (kept.isEmpty())
                keptLeft = x;
            kept += glyph;
            keptRight = x + advance;
        }
        x += advance;
        i += length - 1;
    }
    const bool fitsHeight = extent.top() >= area.top() - slack - inset &&
                            extent.bottom() <= area.bottom() + slack + inset;
    if (!kept.isEmpty() && fitsHeight) {
        const QRectF line(keptLeft, cell.top(), keptRight - keptLeft + 1, cell.height());
        m_painter.fillRect(QRectF(keptLeft, extent.top(), keptRight - keptLeft, extent.height()) &
                               area,
                           Qt::white);
        m_painter.setPen(toQColor(m_state.textColor));
        const int vertical = qtFlags & Qt::AlignVertical_Mask;
        m_painter.drawText(line, vertical | Qt::AlignLeft | Qt::TextSingleLine, kept);
    }
    m_painter.restore();
}

void CQtCanvas::DrawWrappedText(const QString &text, const QRectF &cell, int qtFlags)
{
    // The real line height of the face in use may exceed the cell (two lines of a
    // 1.45 em face do not fit a 400-unit cell), so the font is made smaller until
    // every line fits (not below half size, after which the last lines are cut).
    QFont font = m_qfont;
    QStringList lines = wrapLines(text, font, cell.width());
    double pitch = QFontMetricsF(font).height();
    const int smallest = std::max(1, m_qfont.pixelSize() / 2);
    for (int attempt = 0; attempt < 4 && pitch * static_cast<double>(lines.size()) > cell.height();
         ++attempt) {
        const int size =
            std::max(smallest, static_cast<int>(font.pixelSize() * cell.height() /
                                                (pitch * static_cast<double>(lines.size()))));
        if (size >= font.pixelSize())
            break;
        font.setPixelSize(size);
        lines = wrapLines(text, font, cell.width());
        pitch = QFontMetricsF(font).height();
    }
    const int horizontal = qtFlags & Qt::AlignHorizontal_Mask;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRectF line =
            QRectF(cell.left(), cell.top() + pitch * static_cast<double>(i), cell.width(), pitch) &
            cell;
        if (line.height() <= 0)
            break;
        DrawTextLine(lines[i], line, horizontal | Qt::AlignVCenter | Qt::TextSingleLine, font);
    }
}

void CQtCanvas::DrawText(std::string_view text, const CRect &rect, unsigned flags)
{
    FlushPixels();
    // Clipped to the cell: a cell of no size shows nothing.
    if (text.empty() || rect.Width() <= 0 || rect.Height() <= 0 ||
        !Reaches(rect.left, rect.top, rect.right, rect.bottom))
        return;
    // A text paints only inside its cell (it is clipped there), a pixel to spare.
    if (m_repeats.Enabled() &&
        m_repeats.Begin(CallKey('t', rect, text, flags), CallRegion(rect, 1.0),
                        CRepeatMemo::Reads::InsideFrame))
        return;
    const QString qtext = toQString(text);
    const QRectF cell = toQRectF(rect);
    const int qtFlags = toQtFlags(flags);
    if (qtFlags & Qt::TextWordWrap)
        DrawWrappedText(qtext, cell, qtFlags);
    else
        DrawTextLine(qtext, cell, qtFlags, m_qfont);
    m_repeats.End();
}

int CQtCanvas::TextWidth(std::string_view text) const
{
    return MeasuredTextWidth(m_state.font, m_qfont, text);
}

void CQtCanvas::FillSolidRect(const CRect &rect, CColor color)
{
    FlushPixels();
    if (rect.Width() <= 0 || rect.Height() <= 0 ||
        !Reaches(rect.left, rect.top, rect.right, rect.bottom))
        return;
    QRectF area = toQRectF(rect);
    if (m_bManualClip) {
        if (const auto clip = LogicalClip())
            area &= *clip;
    }
    m_painter.fillRect(area, toQColor(color));
}

void CQtCanvas::SetPixel(int x, int y, CColor color)
{
    // Most dots of a zigzag along the page lie far outside a window.
    if (m_bPixelArea && m_fMinLineWidth <= 0 &&
        (x < m_dotArea.left || x > m_dotArea.right || y < m_dotArea.top || y > m_dotArea.bottom))
        return;
    const double px = m_viewportOrigin.x() + (x - m_state.origin.x) * m_fScale;
    const double py = m_viewportOrigin.y() + (y - m_state.origin.y) * m_fScale;
    const QPoint pixel(static_cast<int>(std::clamp(std::floor(px), -1e9, 1e9)),
                       static_cast<int>(std::clamp(std::floor(py), -1e9, 1e9)));
    // A raster device shows a dot only on its own pixels and inside the caller's clip,
    // so other dots are dropped before they touch the batch; vector output writes
    // every dot, and paper joins dots into runs.
    if (m_bPixelArea && m_fMinLineWidth <= 0 && !m_pixelArea.contains(pixel))
        return;
    if (!m_bPendingColor || color != m_pendingCColor) {
        if (!m_pendingPixels.isEmpty())
            FlushPixels();
        m_pendingCColor = color;
        m_pendingColor = toQColor(color);
        m_bPendingColor = true;
    }
    if (m_state.clip && !m_state.clip->contains(QPointF(px, py)))
        return;
    // A zigzag plots several points per pixel when zoomed out: on a raster device
    // the same dot again in the same colour changes nothing.
    if (m_bPixelArea && m_fMinLineWidth <= 0 && !m_pendingPixels.isEmpty() &&
        m_pendingPixels.constLast() == pixel)
        return;
    m_pendingPixels.append(pixel);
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
    ApplyFont();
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
    ApplyFont();
    ApplyTransform();
    ApplyPen();
    ApplyClip();
}

} // namespace korimo

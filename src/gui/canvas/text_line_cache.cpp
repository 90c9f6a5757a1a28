#include "gui/canvas/text_line_cache.h"

#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <utility>

namespace korimo {

namespace {

// Lines kept per font: a page of distinct numbers should not hold a layout for each.
constexpr std::size_t kMaxLinesPerFont = 4096;

// Texts that QPainter::drawText changes before laying them out (line breaks, tabs,
// length variants), that a layout could break or reorder, or whose spaces at the
// ends count differently in measuring and drawing.
bool laysOutPlainly(const QString &text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 ||
            c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return false;
    }
    return true;
}

// The layout QPainter::drawText makes for a text on one line: the painter's font,
// direction and left alignment (placing the line is done by the caller), no width.
std::unique_ptr<CTextLineCache::Line> layOut(QPainter &painter, const QString &text)
{
    auto line = std::make_unique<CTextLineCache::Line>();
    QTextLayout &layout = line->layout;
    layout.setText(text);
    layout.setFont(painter.font());
    layout.setCacheEnabled(true);
    QTextOption option = layout.textOption();
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (first.isValid()) {
        first.setLineWidth(0x01000000);
        first.setPosition(QPointF(0.0, 0.0));
    }
    const bool single = first.isValid() && !layout.createLine().isValid();
    layout.endLayout();
    if (!single)
        return nullptr;
    // The bounding rectangle QPainter gives a single line: its natural width, and
    // the line's ascent and descent as the height.
    line->width = first.naturalTextWidth();
    line->height = first.ascent() + first.descent();
    return line;
}

} // namespace

const CTextLineCache::Line *CTextLineCache::Find(QPainter &painter, const QString &text)
{
    if (painter.layoutDirection() == Qt::RightToLeft || !laysOutPlainly(text))
        return nullptr;
    const QFont &font = painter.font();
    auto fontLines = std::find_if(m_fonts.begin(), m_fonts.end(),
                                  [&font](const auto &kept) { return kept->font == font; });
    if (fontLines == m_fonts.end()) {
        m_fonts.push_back(std::make_unique<FontLines>(FontLines{font, {}}));
        fontLines = m_fonts.end() - 1;
    }
    Lines &lines = (*fontLines)->lines;
    if (const auto found = lines.find(text); found != lines.end())
        return found->second.get();
    std::unique_ptr<Line> line = layOut(painter, text);
    if (!line)
        return nullptr;
    if (lines.size() >= kMaxLinesPerFont)
        lines.clear();
    return lines.emplace(text, std::move(line)).first->second.get();
}

namespace {

// The line's offset in the cell, by the same arithmetic as QPainter's.
QPointF offsetIn(const CTextLineCache::Line &line, const QRectF &cell, int qtFlags)
{
    double dx = 0.0;
    double dy = 0.0;
    if (qtFlags & Qt::AlignBottom)
        dy = cell.height() - line.height;
    else if (qtFlags & Qt::AlignVCenter)
        dy = (cell.height() - line.height) / 2;
    if (qtFlags & Qt::AlignRight)
        dx = cell.width() - line.width;
    else if (qtFlags & Qt::AlignHCenter)
        dx = (cell.width() - line.width) / 2;
    return QPointF(dx, dy);
}

} // namespace

QRectF CTextLineCache::Extent(const Line &line, const QRectF &cell, int qtFlags)
{
    const QPointF offset = offsetIn(line, cell, qtFlags);
    return QRectF(cell.x() + offset.x(), cell.y() + offset.y(), line.width, line.height);
}

void CTextLineCache::Draw(QPainter &painter, const Line &line, const QRectF &cell, int qtFlags)
{
    const double dy = offsetIn(line, cell, qtFlags).y();
    const bool clips = !cell.contains(Extent(line, cell, qtFlags));
    if (clips) {
        painter.save();
        painter.setClipRect(cell, Qt::IntersectClip);
    }
    const QTextLine textLine = line.layout.lineAt(0);
    const double advance = textLine.horizontalAdvance();
    double dx = 0.0;
    if (qtFlags & Qt::AlignRight)
        dx = cell.width() - advance;
    else if (qtFlags & Qt::AlignHCenter)
        dx = (cell.width() - advance) / 2;
    textLine.draw(&painter, QPointF(cell.x() + dx, cell.y() + dy));
    if (clips)
        painter.restore();
}

} // namespace korimo

#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>
#include <vector>

namespace korimo {

// Single lines of text laid out once for one painter. QPainter::drawText and
// boundingRect lay out and shape their text again at every call, while a chart
// draws the same numbers at thousands of places. A line kept here is measured and
// drawn as those two calls do it for one line on a raster device, from an equal
// layout, so the pixels stay the same.
class CTextLineCache
{
public:
    struct Line
    {
        QTextLayout layout;
        double width = 0.0; // of the bounding rectangle QPainter gives the text
        double height = 0.0;
    };

    // The line of text in the painter's current font, laid out on its first use;
    // nullptr when the text needs the full treatment of QPainter::drawText (control
    // or separator characters, spaces at its ends, a right-to-left painter).
    const Line *Find(QPainter &painter, const QString &text);

    // What QPainter::boundingRect(cell, qtFlags, text) gives for the line.
    static QRectF Extent(const Line &line, const QRectF &cell, int qtFlags);
    // QPainter::drawText(cell, qtFlags, text) for the line.
    static void Draw(QPainter &painter, const Line &line, const QRectF &cell, int qtFlags);

private:
    using Lines = std::unordered_map<QString, std::unique_ptr<Line>>;
    struct FontLines
    {
        QFont font;
        Lines lines;
    };
    // A painter uses few fonts: each keeps its own lines.
    std::vector<std::unique_ptr<FontLines>> m_fonts;
};

} // namespace korimo

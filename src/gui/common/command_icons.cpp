/*
 * Paints command images with QPainter calls and keeps them as icons per command id. A table maps
 * ids to drawing functions written for a 16-unit grid; RenderCommandImage looks up the function,
 * scales the grid to the wanted side and runs it on a transparent pixmap. CommandIcon does this at
 * two pixel densities on the first request and answers later ones from its cache. Shapes go down
 * back to front, so the order of the calls decides what stays visible. The application's icon
 * comes from a resource instead, registered before it is first read.
 */
#include "gui/common/command_icons.h"

#include "gui/common/command_ids.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>

// Resources of a static library are registered by hand, outside any namespace.
static void registerKorimoResources()
{
    Q_INIT_RESOURCE(korimo);
}

namespace korimo {

using namespace cmd;

namespace {

// All images are drawn on a 16-unit grid; 1-unit strokes sit on half units so
// they cover whole pixels at 1x and at 2x.
constexpr qreal kGrid = 16.0;

const QColor kInk(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kRed(200, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kYellow(255, 220, 0);
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kBlue(0, 64, 200);
const QColor kTeal(0, 128, 128);

// The square cap adds half the width at both ends: a 1-unit line from (4.5, 5.5) to (8.5, 5.5)
// covers x 4 to 9 and y 5 to 6, whole grid units.
QPen pen(const QColor &colour, qreal width = 1.0)
{
    QPen p(colour, width);
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void page(QPainter &p, bool folded = true)
{
    QPainterPath outline;
    outline.moveTo(2.5, 1.5);
    outline.lineTo(folded ? 9.5 : 12.5, 1.5);
    if (folded) {
        outline.lineTo(12.5, 4.5);
    }
    outline.lineTo(12.5, 14.5);
    outline.lineTo(2.5, 14.5);
    outline.closeSubpath();
    p.setPen(pen(kInk));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    // The two inner edges of the fold go on after the white sheet, or its fill would hide them;
    // with the slanted edge they close a triangle.
    if (folded) {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
    }
}

// The table needs plain functions of one painter argument, and a default argument is not part of a
// function's type, so page cannot be entered itself.
void blankPage(QPainter &p)
{
    page(p);
}

void openFolder(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(kYellow.darker(115));
    p.drawPolygon(
        QPolygonF({{0.5, 3.5}, {4.5, 3.5}, {5.5, 4.5}, {11.5, 4.5}, {11.5, 13.5}, {0.5, 13.5}}));
    // The front flap covers the lower part of the darker back panel, so it has to come second.
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}, {0.5, 13.5}}));
    p.setPen(pen(kNavy));
    p.drawPolyline(QPolygonF({{9.5, 1.5}, {11.5, 0.5}, {13.5, 1.5}, {14.5, 3.5}}));
    p.drawLine(QPointF(14.5, 3.5), QPointF(12.5, 3.5));
}

void floppy(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(kNavy);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 6));
    p.setBrush(kSilver);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    // fillRect draws no outline, so its edges sit on whole units, unlike the outlined shapes on
    // half units. This block fits flush against the inside of the outline at right and bottom.
    p.fillRect(QRectF(9, 11, 2, 3), kNavy);
}

void magnifier(QPainter &p, bool plus)
{
    // The handle goes first: its cap reaches back under the rim of the lens, which then covers the
    // joint. The sign is centred on (6, 6), the middle of the lens.
    p.setPen(pen(kInk, 2.0));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(pen(kInk));
    p.setBrush(QColor(230, 245, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(pen(plus ? kGreen : kRed, 1.0));
    p.drawLine(QPointF(4, 6), QPointF(8, 6));
    if (plus)
        p.drawLine(QPointF(6, 4), QPointF(6, 8));
}

void figureAtBoard(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(kTeal.lighter(150));
    p.drawRect(QRectF(5.5, 1.5, 10, 8));
    p.setPen(pen(Qt::white));
    p.drawLine(QPointF(7, 4.5), QPointF(13, 4.5));
    p.drawLine(QPointF(7, 6.5), QPointF(11, 6.5));
    p.setPen(pen(kInk));
    p.setBrush(QColor(255, 200, 150));
    p.drawEllipse(QRectF(0.5, 4.5, 4, 4));
    p.setBrush(kBlue);
    p.drawRect(QRectF(0.5, 9.5, 4, 4));
    // The arm ends at (7.5, 8.5), inside the board, and shows only because the board is already
    // painted.
    p.drawLine(QPointF(4.5, 10.5), QPointF(7.5, 8.5));
    p.drawLine(QPointF(1.5, 13.5), QPointF(1.5, 15.5));
    p.drawLine(QPointF(3.5, 13.5), QPointF(3.5, 15.5));
}

void colouredBars(QPainter &p, bool downArrow)
{
    const QColor colours[] = {kRed, kGreen, kBlue};
    const qreal lefts[] = {1, 4, 7};
    const qreal widths[] = {6, 7, 7};
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(lefts[i], 2 + i * 4, widths[i], 3), colours[i]);
    // The arrow comes last because its head, 10 to 16 across, overlaps the third bar, which spans
    // 7 to 14.
    if (downArrow) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(12, 2, 2, 8));
        p.drawPolygon(QPolygonF({{10, 10}, {16, 10}, {13, 14}}));
    }
}

void redCross(QPainter &p)
{
    p.setPen(pen(kRed, 2.5));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void wrench(QPainter &p)
{
    // The tool is built upright around the origin, then moved to the grid's centre and turned 45
    // degrees anticlockwise, which points its head to the upper left.
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(pen(kInk));
    p.setBrush(kGrey.lighter(130));
    QPainterPath tool;
    tool.addRect(QRectF(-1.5, -2, 3, 9));
    tool.addEllipse(QRectF(-3.5, -8, 7, 7));
    QPainterPath jaw;
    jaw.addRect(QRectF(-1, -8.5, 2, 4));
    // Handle and head overlap between y -2 and -1; merging them first leaves one outline with no
    // inner edges. The jaw starts above the head, at -8.5, so the cut opens its top.
    p.drawPath(tool.simplified().subtracted(jaw));
    p.restore();
}

void staggeredDashes(QPainter &p)
{
    p.setPen(pen(kBlue, 2.0));
    // Each dash starts 3 units right of and 3.5 below the one before: i = 2 runs from (7, 10) to
    // (12, 10).
    for (int i = 0; i < 4; ++i) {
        const qreal y = 3 + i * 3.5;
        const qreal x = 1 + i * 3;
        p.drawLine(QPointF(x, y), QPointF(x + 5, y));
    }
    p.setPen(pen(kRed, 1.0));
    p.drawLine(QPointF(2.5, 14.5), QPointF(14.5, 14.5));
}

void moveArrow(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF(
        {{1.5, 1.5}, {1.5, 11.5}, {4.5, 8.5}, {6.5, 12.5}, {8.5, 11.5}, {6.5, 7.5}, {10.5, 7.5}}));
    p.setPen(pen(kNavy));
    p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 15.5));
    p.drawLine(QPointF(9.5, 12.5), QPointF(15.5, 12.5));
    // Each point fills one grid unit; a pair beside each end of the vertical line forms an
    // arrowhead.
    p.drawPoint(QPointF(11.5, 9.5));
    p.drawPoint(QPointF(13.5, 9.5));
    p.drawPoint(QPointF(11.5, 14.5));
    p.drawPoint(QPointF(13.5, 14.5));
}

void hammerAndWrench(QPainter &p)
{
    p.save();
    p.translate(8, 8);
    p.rotate(45);
    p.fillRect(QRectF(-1, -3, 2, 10), QColor(150, 90, 30));
    p.setPen(pen(kInk));
    p.setBrush(kGrey);
    p.drawRect(QRectF(-4.5, -6.5, 9, 3));
    p.restore();
    // The first tool's transform must be undone here: translate and rotate add up, so the second
    // tool would otherwise be shifted again and stand upright.
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(pen(kInk));
    p.setBrush(kSilver);
    p.drawRect(QRectF(-1, -1, 2, 8));
    p.drawEllipse(QRectF(-2.5, -6, 5, 5));
    p.restore();
}

// The short arrow from the left shape to the right one in the "join" icons.
void joiningArrow(QPainter &p)
{
    p.setPen(pen(kInk));
    p.drawLine(QPointF(5, 8.5), QPointF(10, 8.5));
    p.drawLine(QPointF(9, 7.5), QPointF(10, 8.5));
    p.drawLine(QPointF(9, 9.5), QPointF(10, 8.5));
}

void nodesJoined(QPainter &p)
{
    // The arrow goes first so that the outlines of both shapes cover its ends, which reach 4.5 and
    // 10.5 with their caps.
    joiningArrow(p);
    p.setPen(pen(kRed));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0.5, 5.5, 5, 6));
    p.drawEllipse(QRectF(10.5, 5.5, 5, 6));
}

void boxesJoined(QPainter &p)
{
    joiningArrow(p);
    p.setPen(pen(kBlue));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 5.5, 5, 6));
    p.drawRect(QRectF(10.5, 5.5, 5, 6));
}

void pageWithMagnifier(QPainter &p)
{
    page(p);
    // The lowest line runs on under the lens, which is painted over it afterwards.
    p.setPen(pen(kGrey));
    for (qreal y : {5.5, 7.5, 9.5})
        p.drawLine(QPointF(4.5, y), QPointF(8.5, y));
    p.setPen(pen(kInk, 2.0));
    p.drawLine(QPointF(12, 12), QPointF(15, 15));
    p.setPen(pen(kInk));
    p.setBrush(QColor(230, 245, 255));
    p.drawEllipse(QRectF(7.5, 7.5, 5, 5));
}

void printer(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(kSilver);
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 10.5, 9, 4));
    p.fillRect(QRectF(11, 8, 2, 1), kGreen);
}

void questionMark(QPainter &p)
{
    p.setPen(pen(kNavy, 2.0));
    // The hook is an open path and drawPath would fill it with any brush set; it relies on the new
    // painter's empty default brush.
    QPainterPath hook;
    hook.moveTo(4.5, 5);
    hook.cubicTo(4.5, 0.5, 11.5, 0.5, 11.5, 5);
    hook.cubicTo(11.5, 7.5, 8, 7.5, 8, 10.5);
    p.drawPath(hook);
    p.fillRect(QRectF(7, 12.5, 2, 2), kNavy);
}

void doorWithArrow(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(QColor(170, 110, 50));
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.fillRect(QRectF(7, 8, 1, 1), kYellow);
    // With its cap the shaft starts at x = 8, just right of the door knob, which stays visible.
    p.setPen(pen(kGreen, 2.0));
    p.drawLine(QPointF(9, 8), QPointF(14, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({{12, 4.5}, {16, 8}, {12, 11.5}}));
}

// A curved arrow turning back to the left (undo) or, mirrored, to the right (redo).
void turningArrow(QPainter &p, bool forward)
{
    // Mirrors the grid by x' = 16 - x, so the tip at 1 lands on 15. The translation must precede
    // the scaling, or the image would fall left of the pixmap. Nothing restores the transform: the
    // painter serves a single image.
    if (forward) {
        p.translate(kGrid, 0);
        p.scale(-1, 1);
    }
    QPainterPath curve;
    curve.moveTo(5, 6.5);
    curve.cubicTo(10, 6.5, 13.5, 7.5, 13.5, 10.5);
    curve.cubicTo(13.5, 13, 11, 14, 8.5, 14);
    p.setPen(pen(kNavy, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawPolygon(QPolygonF({{1, 6.5}, {6, 2}, {6, 11}}));
}

using Painter = void (*)(QPainter &);

const std::map<int, Painter> &painters()
{
    // Built on the first call. Lambdas without captures convert to function pointers, which lets
    // one drawing function serve two commands with a fixed flag.
    static const std::map<int, Painter> table{
        {ID_FILE_NEW, &blankPage},
        {ID_FILE_OPEN, &openFolder},
        {ID_FILE_SAVE, &floppy},
        {ID_EDIT_UNDO, [](QPainter &p) { turningArrow(p, false); }},
        {ID_EDIT_REDO, [](QPainter &p) { turningArrow(p, true); }},
        {ID_VIEW_ZOOM_IN, [](QPainter &p) { magnifier(p, true); }},
        {ID_VIEW_ZOOM_OUT, [](QPainter &p) { magnifier(p, false); }},
        {ID_WORK_NEW, &figureAtBoard},
        {ID_WORK_INSERT, [](QPainter &p) { colouredBars(p, true); }},
        {ID_WORK_DELETE, &redCross},
        {ID_WORK_MODIFY, &wrench},
        {ID_WORK_FLOW, &staggeredDashes},
        {ID_WORK_MOVE, &moveArrow},
        {ID_WORK_ANALYSE, &hammerAndWrench},
        {ID_VIEW_DOUBLE_CODE, &nodesJoined},
        {ID_VIEW_SINGLE_CODE, &boxesJoined},
        {ID_VIEW_GANTT, [](QPainter &p) { colouredBars(p, false); }},
        {ID_FILE_PRINT_PREVIEW, &pageWithMagnifier},
        {ID_FILE_PRINT, &printer},
        {ID_APP_ABOUT, &questionMark},
        {ID_APP_EXIT, &doorWithArrow},
    };
    return table;
}

} // namespace

// An id absent from the table gives a null pixmap.
QPixmap RenderCommandImage(int id, int side)
{
    const auto it = painters().find(id);
    if (it == painters().end())
        return {};
    QPixmap pixmap(side, side);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // kGrid is floating point, so sides that are no multiple of 16 work too: 24 gives a scale of
    // 1.5.
    painter.scale(side / kGrid, side / kGrid);
    it->second(painter);
    return pixmap;
}

// Holds pixmaps in a static cache without a lock, so call it on the GUI thread once the
// application object exists.
QIcon CommandIcon(int id)
{
    static std::map<int, QIcon> cache;
    if (const auto cached = cache.find(id); cached != cache.end())
        return cached->second;
    QIcon icon;
    if (painters().contains(id)) {
        icon.addPixmap(RenderCommandImage(id, 16));
        QPixmap doubled = RenderCommandImage(id, 32);
        // With ratio 2 the 32-pixel image counts as 16 x 16 logical units, the same size as the
        // first one but sharper on 2x screens.
        doubled.setDevicePixelRatio(2.0);
        icon.addPixmap(doubled);
    }
    // Null icons are stored as well, so an id without an image is looked up in the table just
    // once.
    cache.emplace(id, icon);
    return icon;
}

QIcon ApplicationIcon()
{
    // The comma expression runs the registration for its effect and yields true; being a static
    // initializer, it runs once, before the resource path below is first used.
    static const bool registered = (registerKorimoResources(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/korimo/korimo.svg"));
}

} // namespace korimo

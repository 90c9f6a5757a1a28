#include "gui/shell/icon_menu_style.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace korimo {

namespace {

const QColor kGrey(127, 127, 127);
const QColor kWhite(255, 255, 255);
const QColor kSeparatorShade(64, 0, 128);

void draw3dRect(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

constexpr int kTextFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

// The item text and its accelerator, the accelerator right-aligned.
void drawMenuText(QPainter &p, const QRect &r, const QString &text, const QColor &colour)
{
    const QString label = text.section(QLatin1Char('\t'), 0, 0);
    const QString accelerator = text.section(QLatin1Char('\t'), 1);
    p.setPen(colour);
    p.drawText(r, kTextFlags, label);
    if (!accelerator.isEmpty())
        p.drawText(r.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   accelerator);
}

void drawEmbossed(QPainter &p, const QRect &r, const QString &text)
{
    drawMenuText(p, r.translated(1, 1), text, kWhite);
    drawMenuText(p, r, text, kGrey);
}

QPixmap blended(const QPixmap &image, const QColor &colour)
{
    QPixmap result = image;
    QPainter p(&result);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor half = colour;
    half.setAlpha(128);
    p.fillRect(result.rect(), half);
    return result;
}

} // namespace

CIconMenuStyle::CIconMenuStyle(QStyle *base) : QProxyStyle(base) {}

CIconMenuStyle *CIconMenuStyle::shared()
{
    static QPointer<CIconMenuStyle> style;
    if (!style) {
        style = new CIconMenuStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

int CIconMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                                const QWidget *widget) const
{
    switch (metric) {
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 0;
    case PM_MenuPanelWidth:
        return 2;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize CIconMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                       const QSize &size, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {size.width(), kSeparatorHeight};
    const int textWidth = item->fontMetrics.horizontalAdvance(item->text);
    return {kImageSize + textWidth + 14 + 24, kItemHeight};
}

void CIconMenuStyle::drawControl(ControlElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QPainter &p = *painter;
    p.save();
    const QRect r = item->rect;
    const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
    const bool grayed = !(item->state & State_Enabled);
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    const QPalette &pal = item->palette;

    const QColor menuColour = pal.color(QPalette::Window);
    const QColor textColour =
        selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);
    p.fillRect(r, menuColour);

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const int mid = r.top() + r.height() / 2;
        draw3dRect(p, QRect(QPoint(r.left() + 2, mid), QPoint(r.right() - 2, mid + 1)),
                   kSeparatorShade, kWhite);
        p.restore();
        return;
    }

    const QRect cell(r.left(), r.top(), kImageSize + 4, kImageSize + 4);
    const QPixmap image =
        item->icon.pixmap(QSize(kImageSize, kImageSize), p.device()->devicePixelRatioF());
    const bool hasImage = !image.isNull();
    QRect itemRect = r;
    if (checked && grayed) {
        drawEmbossed(p, cell, QStringLiteral(" √"));
    } else if (checked) {
        if (selected)
            draw3dRect(p, cell, kWhite, kGrey);
        drawMenuText(p, cell.adjusted(2, 2, -2, -2), QStringLiteral("√"),
                     pal.color(QPalette::WindowText));
    } else if (hasImage) {
        if (grayed) {
            p.drawPixmap(r.topLeft() + QPoint(2, 2),
                         blended(image, pal.color(QPalette::Highlight)));
        } else {
            if (selected)
                draw3dRect(p, cell, kWhite, kGrey);
            p.drawPixmap(r.topLeft() + QPoint(2, 2), image);
        }
    }
    if (checked || hasImage)
        itemRect.setLeft(r.left() + kImageSize + 6);

    const QRect textRect =
        QRect(QPoint(r.left() + kImageSize + 6, r.top()), r.bottomRight()).adjusted(2, 2, -2, -2);
    if (selected) {
        p.fillRect(itemRect.adjusted(1, 1, -1, -1), pal.color(QPalette::Highlight));
        draw3dRect(p, itemRect, kGrey, kWhite);
    }
    if (grayed)
        drawEmbossed(p, textRect, item->text);
    else
        drawMenuText(p, textRect, item->text, textColour);
    p.restore();
}

} // namespace korimo

/*
 * Builds the work list's context menu and paints its items in a fixed flat look. The constructor
 * installs a private style and adds the items, storing each command number in its action. While
 * the menu is open, Qt asks that style for sizes and drawing, and trackAt reads the number back
 * from the chosen action. The icons meet the painting through two icon modes: addItem fills Normal
 * and Active, and drawControl picks one by whether the item is highlighted.
 */
#include "gui/editing/work_popup_menu.h"

#include "gui/common/command_ids.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace korimo {

namespace {

constexpr int kIconSide = 16;
constexpr int kSeparatorHeight = 7;

// Draws the items of a CWorkPopupMenu and gives them their fixed size; everything else
// is the application style's.
class CWorkPopupStyle : public QProxyStyle
{
public:
    // Ignores the measured text, so a longer label does not widen the menu; it has to fit in the
    // 130 pixels less the 33 of the indent.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        if (type == CT_MenuItem) {
            const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
            if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
                return {CWorkPopupMenu::kItemSize.width(), kSeparatorHeight};
            return CWorkPopupMenu::kItemSize;
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    // Zero margins add no gap between the menu's edge and its items.
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_MenuHMargin || metric == PM_MenuVMargin)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuItem || !item) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            const QRect rect = item->rect;
            painter->fillRect(rect, QColor(CWorkPopupMenu::kBackground));
            painter->setPen(QColor(CWorkPopupMenu::kStrip));
            // For a separator whose top is at 0 and height is 7, the line lies at y = 3. It starts
            // at the text indent, leaving the icon side empty.
            const int y = rect.center().y();
            painter->drawLine(rect.left() + CWorkPopupMenu::kTextIndent, y, rect.right(), y);
            return;
        }
        if (item->menuItemType != QStyleOptionMenuItem::Normal)
            return;
        const QRect rect = item->rect;
        const bool selected = (item->state & State_Selected) != 0;
        painter->save();
        if (selected) {
            painter->setPen(Qt::black);
            painter->setBrush(Qt::NoBrush);
            // A one-pixel outline drawn by drawRect comes out one pixel wider and higher than its
            // rectangle. Taking one off each keeps the frame of a 130 x 22 item inside it, and the
            // fill below covers the 128 x 20 within.
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
            painter->fillRect(rect.adjusted(1, 1, -1, -1), QColor(CWorkPopupMenu::kHighlight));
        } else {
            const int stripRight = rect.left() + CWorkPopupMenu::kStripWidth;
            painter->fillRect(
                QRect(QPoint(rect.left(), rect.top()), QPoint(stripRight - 1, rect.bottom())),
                QColor(CWorkPopupMenu::kStrip));
            painter->fillRect(QRect(QPoint(stripRight, rect.top()), rect.bottomRight()),
                              QColor(CWorkPopupMenu::kBackground));
        }
        // An inset of 3 centres the 16-pixel icon in the 22-pixel height (3 + 16 + 3).
        // Highlighting moves it one pixel up and left.
        const int inset = selected ? 2 : 3;
        item->icon.paint(painter,
                         QRect(rect.left() + inset, rect.top() + inset, kIconSide, kIconSide),
                         Qt::AlignCenter, selected ? QIcon::Active : QIcon::Normal);
        painter->setPen(item->palette.color(QPalette::Active, QPalette::WindowText));
        // TextShowMnemonic turns the & in a label into an underline under the next letter instead
        // of drawing it.
        painter->drawText(rect.adjusted(CWorkPopupMenu::kTextIndent, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine |
                              Qt::TextShowMnemonic,
                          item->text);
        painter->restore();
    }
};

} // namespace

CWorkPopupMenu::CWorkPopupMenu(const std::function<QIcon(int command)> &iconOf, QWidget *parent)
    : QMenu(parent)
{
    auto *style = new CWorkPopupStyle;
    // setStyle does not take ownership, so the menu is made the parent and deletes the style with
    // itself.
    style->setParent(this);
    setStyle(style);

    // Command 0 marks the separator. It is also what trackAt returns for no choice, so a real item
    // must not use it.
    const struct
    {
        int command;
        const char16_t *text;
    } items[] = {
        {cmd::ID_WORK_NEW, u"新建工作(&U)"},
        {cmd::ID_WORK_INSERT, u"插入工作(&T)"},
        {cmd::ID_WORK_DELETE, u"删除工作(&C)"},
        {cmd::ID_WORK_MODIFY, u"修改工作(&P)"},
        {0, nullptr},
        {cmd::ID_EDIT_COPY, u"复制"},
        {cmd::ID_EDIT_CUT, u"剪切"},
        {cmd::ID_EDIT_PASTE, u"粘贴"},
    };
    for (const auto &item : items) {
        if (item.command == 0) {
            addSeparator();
            continue;
        }
        // An empty iconOf is allowed and gives items without images; calling it would throw.
        const QIcon icon = iconOf ? iconOf(item.command) : QIcon();
        addItem(item.command, QString::fromUtf16(item.text), icon, icon);
    }
}

// Copies each icon at one fixed size into the mode in which drawControl will ask for it. A null
// icon adds no pixmap. The returned action belongs to the menu.
QAction *CWorkPopupMenu::addItem(int command, const QString &text, const QIcon &normal,
                                 const QIcon &highlighted)
{
    QIcon icon;
    if (!normal.isNull())
        icon.addPixmap(normal.pixmap(kIconSide, kIconSide), QIcon::Normal);
    if (!highlighted.isNull())
        icon.addPixmap(highlighted.pixmap(kIconSide, kIconSide), QIcon::Active);
    QAction *action = addAction(icon, text);
    action->setData(command);
    return action;
}

int CWorkPopupMenu::trackAt(const QPoint &globalPos)
{
    // exec blocks until the menu closes and returns null if it was dismissed. The command is read
    // from the action's data, so the caller needs no signal connections.
    const QAction *chosen = exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace korimo

#pragma once

#include <QIcon>
#include <QMenu>

#include <functional>

namespace korimo {

// The work list's right-button menu: "新建工作(&U)", "插入工作(&T)", "删除工作(&C)",
// "修改工作(&P)" and, after a separator, "复制", "剪切", "粘贴": flat items of 130 x 22 pixels with
// an icon strip at the left and the toolbar images of those commands. It only draws; the caller
// acts on the chosen command.
class CWorkPopupMenu : public QMenu
{
    Q_OBJECT

public:
    static constexpr QSize kItemSize{130, 22};
    static constexpr int kStripWidth = 25;
    static constexpr int kTextIndent = 33;
    static constexpr QRgb kHighlight = qRgb(177, 185, 207);
    static constexpr QRgb kStrip = qRgb(219, 216, 209);
    static constexpr QRgb kBackground = qRgb(249, 248, 247);

    // iconOf gives the 16 x 16 toolbar image of a command (a null icon draws none).
    explicit CWorkPopupMenu(const std::function<QIcon(int command)> &iconOf,
                            QWidget *parent = nullptr);

    // Adds an item; its icon is drawn as is, and highlighted in its active form.
    QAction *addItem(int command, const QString &text, const QIcon &normal,
                     const QIcon &highlighted);

    // Opens the menu with its top-left corner at a global position and waits; returns
    // the chosen command, or 0 when the menu was closed without a choice.
    int trackAt(const QPoint &globalPos);
};

} // namespace korimo

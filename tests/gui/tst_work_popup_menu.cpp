/*
 * Checks the popup menu's entries, sizes and drawing without running its menu loop. One test walks
 * the actions of a freshly built menu and compares texts, command ids and the image requests made
 * through the callback. The other replaces the entries by two with plain coloured icons, grabs the
 * menu as an image and samples single pixels. Both take the item rectangles from actionGeometry().
 */
#include "gui/common/command_ids.h"
#include "gui/editing/work_popup_menu.h"

#include <QPixmap>
#include <QTest>

using namespace korimo;

using korimo::CWorkPopupMenu;

namespace {

// One flat colour over 16 by 16 pixels, so a single sampled pixel tells which icon was drawn
// there.
QIcon solid(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QColor at(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

} // namespace

class TestWorkPopupMenu : public QObject
{
    Q_OBJECT

private slots:
    void fourWorkCommandsWithTheirToolbarImages()
    {
        QList<int> asked;
        // Notes each command an image is asked for, to compare with the items later.
        CWorkPopupMenu menu([&](int command) {
            asked << command;
            return solid(Qt::red);
        });
        QStringList texts;
        QList<int> commands;
        for (QAction *action : menu.actions()) {
            if (action->isSeparator()) {
                texts << QStringLiteral("-");
                QCOMPARE(menu.actionGeometry(action).size(), QSize(130, 7));
                continue;
            }
            texts << action->text();
            // The command id travels in the action's data.
            commands << action->data().toInt();
            QCOMPARE(menu.actionGeometry(action).size(), QSize(130, 22));
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("新建工作(&U)"), QStringLiteral("插入工作(&T)"),
                                     QStringLiteral("删除工作(&C)"), QStringLiteral("修改工作(&P)"),
                                     QStringLiteral("-"), QStringLiteral("复制"),
                                     QStringLiteral("剪切"), QStringLiteral("粘贴")}));
        const QList<int> work{korimo::cmd::ID_WORK_NEW,    korimo::cmd::ID_WORK_INSERT,
                              korimo::cmd::ID_WORK_DELETE, korimo::cmd::ID_WORK_MODIFY,
                              korimo::cmd::ID_EDIT_COPY,   korimo::cmd::ID_EDIT_CUT,
                              korimo::cmd::ID_EDIT_PASTE};
        QCOMPARE(commands, work);
        // One request per command item, in menu order, and none for the separator.
        QCOMPARE(asked, work);
    }

    void drawsTheStripAndTheHighlightedItem()
    {
        CWorkPopupMenu menu([](int) { return QIcon(); });
        // Drops the standard entries, so the two added below are the only ones.
        menu.clear();
        // Red is the normal icon and blue the highlighted one, so the colour shows which of them
        // was picked.
        QAction *plain = menu.addItem(1, QStringLiteral("A"), solid(Qt::red), solid(Qt::blue));
        QAction *active = menu.addItem(2, QStringLiteral("B"), solid(Qt::red), solid(Qt::blue));
        menu.setActiveAction(active);
        const QImage image = menu.grab().toImage();
        const QRect p = menu.actionGeometry(plain);
        const QRect a = menu.actionGeometry(active);

        // Not selected: strip of 25 pixels, then the background; the icon at (3, 3).
        QCOMPARE(at(image, p.left() + 1, p.top() + 1), QColor(CWorkPopupMenu::kStrip));
        QCOMPARE(at(image, p.left() + 24, p.bottom()), QColor(CWorkPopupMenu::kStrip));
        QCOMPARE(at(image, p.left() + 25, p.top()), QColor(CWorkPopupMenu::kBackground));
        QCOMPARE(at(image, p.right(), p.bottom()), QColor(CWorkPopupMenu::kBackground));
        QCOMPARE(at(image, p.left() + 3, p.top() + 3), QColor(qRgb(255, 0, 0)));
        // One pixel outside the icon's corner is still strip, which pins the icon's start at 3.
        QCOMPARE(at(image, p.left() + 2, p.top() + 2), QColor(CWorkPopupMenu::kStrip));

        // Selected: black outline, blue-grey fill, the highlighted icon at (2, 2).
        QCOMPARE(at(image, a.left(), a.top()), QColor(qRgb(0, 0, 0)));
        QCOMPARE(at(image, a.right(), a.bottom()), QColor(qRgb(0, 0, 0)));
        // Just inside the outline on the left, where an unselected item shows the strip: the fill
        // covers that too.
        QCOMPARE(at(image, a.left() + 1, a.bottom() - 1), QColor(CWorkPopupMenu::kHighlight));
        QCOMPARE(at(image, a.right() - 1, a.top() + 1), QColor(CWorkPopupMenu::kHighlight));
        QCOMPARE(at(image, a.left() + 2, a.top() + 2), QColor(qRgb(0, 0, 255)));
        // The icon's last pixel: 16 pixels from 2 end at 17.
        QCOMPARE(at(image, a.left() + 17, a.top() + 17), QColor(qRgb(0, 0, 255)));
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output is included below.
QTEST_MAIN(TestWorkPopupMenu)
#include "tst_work_popup_menu.moc"

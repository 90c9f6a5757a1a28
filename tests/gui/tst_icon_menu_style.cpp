/*
 * Renders single menu items through CIconMenuStyle into an image and checks the pixels, so no menu
 * has to be shown. itemOption() builds the description of an item, a test adjusts its state or
 * icon, drawItem() paints it, and two pixel helpers look for ink in the left cell or for an exact
 * colour. The last test asks the style for item heights without drawing.
 */
#include "gui/common/command_icons.h"
#include "gui/common/command_ids.h"
#include "gui/shell/icon_menu_style.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QTest>

using namespace korimo;

using korimo::CIconMenuStyle;

namespace {

// The image has the size of the option's rectangle, so that rectangle must start at 0, 0 for its
// pixels to match image coordinates.
QImage drawItem(const QStyleOptionMenuItem &option)
{
    CIconMenuStyle style;
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta); // anything left magenta was not painted
    QPainter painter(&image);
    QMenu menu;
    style.drawControl(QStyle::CE_MenuItem, &option, &painter, &menu);
    return image;
}

// Fills in what a QMenu would normally supply. The result is an enabled, normal item 160 pixels
// wide, which callers may change before drawing.
QStyleOptionMenuItem itemOption(const QString &text)
{
    QStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 160, CIconMenuStyle::kItemHeight);
    option.palette = QApplication::palette();
    option.fontMetrics = QFontMetrics(QApplication::font());
    option.text = text;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.state = QStyle::State_Enabled;
    return option;
}

// Pixels of the image cell that differ from the menu background.
int inkInImageCell(const QImage &image, const QColor &background)
{
    int ink = 0;
    for (int y = 0; y < CIconMenuStyle::kItemHeight; ++y)
        for (int x = 0; x < CIconMenuStyle::kImageSize + 4; ++x)
            ink += image.pixelColor(x, y) != background ? 1 : 0;
    return ink;
}

// Needs one pixel of exactly this colour; blended edge pixels of smooth text do not count.
bool hasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class TestIconMenuStyle : public QObject
{
    Q_OBJECT

private slots:
    void imageCellShowsIconOrCheckMark_data();
    void imageCellShowsIconOrCheckMark();
    void disabledTextIsEmbossed();
    void itemSizes();
};

void TestIconMenuStyle::imageCellShowsIconOrCheckMark_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("inked");
    QTest::newRow("plain item: empty cell") << false << false << false;
    QTest::newRow("toolbar image") << true << false << true;
    QTest::newRow("check mark") << false << true << true;
}

void TestIconMenuStyle::imageCellShowsIconOrCheckMark()
{
    QFETCH(bool, withIcon);
    QFETCH(bool, checked);
    QFETCH(bool, inked);
    QStyleOptionMenuItem option = itemOption(QStringLiteral("工作列表(&W)"));
    if (withIcon)
        option.icon = korimo::CommandIcon(korimo::cmd::ID_WORK_ANALYSE);
    // Set in all rows, so the checked flag alone decides whether a mark is drawn.
    option.checkType = QStyleOptionMenuItem::NonExclusive;
    option.checked = checked;
    const QImage image = drawItem(option);
    QVERIFY(!hasColour(image, Qt::magenta)); // the whole item is filled
    const QColor background = option.palette.color(QPalette::Window);
    QCOMPARE(inkInImageCell(image, background) > 0, inked);
}

void TestIconMenuStyle::disabledTextIsEmbossed()
{
    QStyleOptionMenuItem option = itemOption(QStringLiteral("另存为(&A)..."));
    option.state = QStyle::State_None;
    const QImage grayed = drawItem(option);
    const QColor text = option.palette.color(QPalette::WindowText);
    QVERIFY(hasColour(grayed, QColor(127, 127, 127)));
    QVERIFY(hasColour(grayed, QColor(255, 255, 255)));
    QVERIFY(!hasColour(grayed, text));

    // The same item enabled must contain the text colour, which shows that its absence above comes
    // from the disabled state.
    option.state = QStyle::State_Enabled;
    QVERIFY(hasColour(drawItem(option), text));
}

void TestIconMenuStyle::itemSizes()
{
    CIconMenuStyle style;
    QMenu menu;
    QStyleOptionMenuItem option = itemOption(QStringLiteral("资源类型管理"));
    // The contents are only 10 high, so the 20 comes from the style.
    QCOMPARE(style.sizeFromContents(QStyle::CT_MenuItem, &option, {10, 10}, &menu).height(), 20);
    option.menuItemType = QStyleOptionMenuItem::Separator;
    QCOMPARE(style.sizeFromContents(QStyle::CT_MenuItem, &option, {10, 10}, &menu).height(), 10);
}

QTEST_MAIN(TestIconMenuStyle)
#include "tst_icon_menu_style.moc"

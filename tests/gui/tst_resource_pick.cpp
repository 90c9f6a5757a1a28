/*
 * Checks the dialog that picks resources from a library list into a chosen list, and the small
 * dialog that sets an amount. Each test builds its own dialog from fixed entries, works it through
 * buttons and double-clicks, and reads the two lists or chosenResources afterwards. Refusals are
 * collected by a CMessageRecorder that lives as long as the test. Where a double-click opens the
 * amount dialog, its handler is registered beforehand, because the click does not return until
 * that dialog is closed.
 */
#include "gui/editing/resource_pick_dlg.h"
#include "gui/editing/usage_dlg.h"

#include "editing_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace korimo;

using namespace korimo::editing_test;
using korimo::CResourcePickDlg;
using korimo::CUsageDlg;

namespace {

// Three entries with distinct codes, so that a code alone tells which row was picked. The price of
// R1 has more than two decimals to make rounding visible.
ResourceList library()
{
    return {{"R1", "钢筋", "吨", 3.14159f, "材料", 1.0f},
            {"R2", "木工", "工日", 80.0f, "人工", 0.0f},
            {"R3", "吊车", "台班", 1200.0f, "机械", 1.0f}};
}

// Goes by the column count of the list, which is five in the library and six among the chosen,
// where the amount stands before the price.
QStringList rowTexts(const QTreeWidget *list, int row)
{
    QStringList texts;
    const QTreeWidgetItem *item = list->topLevelItem(row);
    for (int column = 0; column < list->columnCount(); ++column)
        texts << item->text(column);
    return texts;
}

// A real double-click: its first click makes the row under the pointer current.
void doubleClickViewport(QTreeWidget *list, QPoint pos)
{
    // The single click matters: the dialog acts on the current row, and a double-click event sent
    // alone would not stand for the full gesture.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
}

} // namespace

class TestResourcePick : public QObject
{
    Q_OBJECT

private slots:
    // Rounding is for display in both lists: 3.14159 is shown as 3.14, an amount of 1.239 as 1.24
    // and a price of 25.456 as 25.46.
    void showsBothListsInTwoDecimals()
    {
        CResourcePickDlg dialog(library(), {{"R9", "水泥", "袋", 25.456f, "材料", 1.239f}});

        QCOMPARE(dialog.windowTitle(), QStringLiteral("选择资源"));
        QCOMPARE(dialog.libraryList()->topLevelItemCount(), 3);
        QCOMPARE(rowTexts(dialog.libraryList(), 0), strings({"R1", "钢筋", "吨", "3.14", "材料"}));
        QCOMPARE(dialog.chosenList()->headerItem()->text(3), QStringLiteral("用量"));
        QCOMPARE(rowTexts(dialog.chosenList(), 0),
                 strings({"R9", "水泥", "袋", "1.24", "25.46", "材料"}));
    }

    // Both buttons need a current row in their own list and refuse without one. Adding R2 twice
    // leaves one row, since codes must be unique among the chosen.
    void addAndRemoveThroughTheButtons()
    {
        CMessageRecorder messages;
        CResourcePickDlg dialog(library(), {});
        dialog.show();

        press(dialog, QStringLiteral("《 "));
        press(dialog, QStringLiteral("  》"));
        QCOMPARE(messages.texts(), strings({"请先选择一个资源!", "请先选择一个资源!"}));
        messages.clear();

        dialog.libraryList()->setCurrentItem(dialog.libraryList()->topLevelItem(1));
        press(dialog, QStringLiteral("《 "));
        // A zero amount is listed as a plain 0, while the price has its two decimals.
        QCOMPARE(rowTexts(dialog.chosenList(), 0),
                 strings({"R2", "木工", "工日", "0", "80.00", "人工"}));
        press(dialog, QStringLiteral("《 "));
        QCOMPARE(messages.texts(), strings({"已存在相同编号的资源!"}));
        QCOMPARE(dialog.chosenList()->topLevelItemCount(), 1);

        dialog.chosenList()->setCurrentItem(dialog.chosenList()->topLevelItem(0));
        press(dialog, QStringLiteral("  》"));
        QCOMPARE(dialog.chosenList()->topLevelItemCount(), 0);
        press(dialog, QStringLiteral("确定"));
        QVERIFY(dialog.chosenResources().empty());
    }

    // A double-click on the empty area below the rows still asks for an addition, which is refused
    // as long as no row is current. On the third row the first click makes R3 current and the
    // second adds it.
    void doubleClickInTheLibraryAddsItsCurrentRow()
    {
        CMessageRecorder messages;
        CResourcePickDlg dialog(library(), {});
        dialog.show();
        QTreeWidget *list = dialog.libraryList();
        // Beside the rows, with no current row yet.
        doubleClickViewport(list, QPoint(5, list->viewport()->height() - 3));
        QCOMPARE(messages.texts(), strings({"请先选择一个资源!"}));

        const QRect third = list->visualItemRect(list->topLevelItem(2));
        doubleClickViewport(list, third.center());
        QCOMPARE(dialog.chosenList()->topLevelItemCount(), 1);
        QCOMPARE(dialog.chosenList()->topLevelItem(0)->text(0), QStringLiteral("R3"));
    }

    void doubleClickInTheChosenListSetsTheAmount()
    {
        CMessageRecorder messages;
        CResourcePickDlg dialog(library(), {{"R1", "钢筋", "吨", 3.14159f, "材料", 2.0f}});
        dialog.show();
        QTreeWidget *chosen = dialog.chosenList();
        const QPoint firstRow = chosen->visualItemRect(chosen->topLevelItem(0)).center();

        QString prompt;
        QString shown;
        QString caption;
        // The handler stores what it sees in the strings above, so that they can be compared once
        // the dialog has closed.
        onModal<CUsageDlg>([&](CUsageDlg &usage) {
            caption = usage.windowTitle();
            prompt = usage.findChild<QLabel *>(QStringLiteral("prompt"))->text();
            auto *amount = usage.findChild<QLineEdit *>(QStringLiteral("amount"));
            shown = amount->text();
            amount->setText(QStringLiteral("abc"));
            press(usage, QStringLiteral("确定"));
            QVERIFY(usage.isVisible()); // refused inside the dialog
            amount->setText(QStringLiteral("1.239"));
            press(usage, QStringLiteral("确定"));
        });
        doubleClickViewport(chosen, firstRow);

        QCOMPARE(caption, QStringLiteral("设定用量"));
        QCOMPARE(prompt, QStringLiteral("编号:R1 名称:钢筋 单位:吨 类别:材料"));
        QCOMPARE(shown, QStringLiteral("2"));
        QCOMPARE(messages.texts(), strings({"请输入一个数字。"}));
        QCOMPARE(chosen->topLevelItem(0)->text(3), QStringLiteral("1.24"));

        // Cancelling must drop the 9 and leave the 1.24 set before.
        onModal<CUsageDlg>([&](CUsageDlg &usage) {
            usage.findChild<QLineEdit *>(QStringLiteral("amount"))->setText(QStringLiteral("9"));
            press(usage, QStringLiteral("取消"));
        });
        doubleClickViewport(chosen, firstRow);
        QCOMPARE(chosen->topLevelItem(0)->text(3), QStringLiteral("1.24"));

        press(dialog, QStringLiteral("确定"));
        // The chosen entries come back with the values as listed: the price is 3.14, no longer
        // 3.14159, and the amount 1.24, not the 1.239 typed.
        const ResourceList expected{{"R1", "钢筋", "吨", 3.14f, "材料", 1.24f}};
        QCOMPARE(dialog.chosenResources(), expected);
    }

    void anUntouchedAmountKeepsItsValue()
    {
        // Six significant digits show 1234567 as 1.23457e+06; confirming must not cut it.
        CUsageDlg usage;
        usage.setAmount(1234567.0f);
        usage.show();
        QCOMPARE(usage.findChild<QLineEdit *>(QStringLiteral("amount"))->text(),
                 QStringLiteral("1.23457e+06"));
        press(usage, QStringLiteral("确定"));
        QCOMPARE(usage.result(), int(QDialog::Accepted));
        // Reading the shown text back would give 1234570, so the dialog has to return the number
        // it was given when the field was not edited.
        QCOMPARE(usage.amount(), 1234567.0f);
    }
};

QTEST_MAIN(TestResourcePick)
#include "tst_resource_pick.moc"

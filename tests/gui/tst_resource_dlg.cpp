/*
 * Drives the resource library dialog as a user would and checks the document behind it. The
 * helpers find widgets by object name, type into the edit row and click list rows; the tests then
 * compare what the list shows with m_resourceLib. Add, insert, modify and delete change the
 * document at once, so no confirmation is needed before looking there. Messages go through a hook
 * into m_messages, where a refusal can be compared as text. Each test starts from an emptied
 * document with the modified flag cleared, and the hook is removed when it ends.
 */
#include "core/model/korimo_doc.h"
#include "gui/common/message_box.h"
#include "gui/dialogs/resource_dlg.h"
#include "support/dialog_driving.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

using namespace korimo;

namespace {

// A missing widget ends the whole run through qFatal, so callers use the result without a null
// check.
template <typename Widget> Widget *child(QWidget &dialog, const char *name)
{
    auto *widget = dialog.findChild<Widget *>(QString::fromUtf8(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Clears the field first, so the text replaces what was there and an empty text leaves the field
// blank. The characters arrive as key events, as from a keyboard.
void type(QWidget &dialog, const char *field, const char *text)
{
    auto *edit = child<QLineEdit>(dialog, field);
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// visualItemRect gives viewport coordinates, so the click must go to the viewport and not to the
// list itself. The row has to be scrolled into view beforehand, or its centre lies outside the
// viewport and the click misses it.
void clickRow(QWidget &dialog, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    auto *list = child<QTreeWidget>(dialog, "list");
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// A real double-click starts with a single click, which selects the row.
void doubleClickRow(QWidget &dialog, int row)
{
    clickRow(dialog, row);
    auto *list = child<QTreeWidget>(dialog, "list");
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Returns the cells as displayed, so numbers come back rounded. The row must exist, since
// topLevelItem gives null for one out of range.
QStringList listedRow(QWidget &dialog, int row)
{
    const QTreeWidgetItem *item = child<QTreeWidget>(dialog, "list")->topLevelItem(row);
    QStringList texts;
    for (int column = 0; column < item->columnCount(); ++column)
        texts << item->text(column);
    return texts;
}

// Column 0 holds the code. Read next to libraryCodes, this tells the displayed order from the
// stored one.
QStringList listedCodes(QWidget &dialog)
{
    auto *list = child<QTreeWidget>(dialog, "list");
    QStringList codes;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        codes << list->topLevelItem(row)->text(0);
    return codes;
}

std::vector<std::string> libraryCodes(const CKorimoDoc &doc)
{
    std::vector<std::string> codes;
    for (const ResourceUse &entry : doc.m_resourceLib)
        codes.push_back(entry.m_strCode);
    return codes;
}

// Types a whole edit row and presses the button.
void enter(QWidget &dialog, const char *code, const char *button, const char *name = "Worker")
{
    // Only code and name are typed here. Unit, price, category and the shown box keep what earlier
    // steps left in them, so a test that cares about those sets them before this call.
    type(dialog, "code", code);
    type(dialog, "name", name);
    press(dialog, button);
}

} // namespace

class TestResourceDlg : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_messages.clear();
        korimo::SetMessageHook(korimo::messageLines(m_messages));
        m_doc.DeleteContents(38000.0);
        // Cleared last, so that a flag found set later comes from the steps of the test itself.
        m_doc.SetModifiedFlag(false);
    }
    // Runs after a failed check too, so no test leaves its hook behind for the next.
    void cleanup() { korimo::SetMessageHook({}); }

    // The document keeps the price as typed, 12.345, while the list shows two decimals, 12.35. The
    // ticked box is stored as an amount of 1 and listed as 是.
    void addsThroughTheEditRowAndListsAsStored()
    {
        CResourceDlg dialog(m_doc);
        dialog.show();
        QCOMPARE(child<QComboBox>(dialog, "category")->currentText(), QStringLiteral("人工"));
        type(dialog, "unit", "t");
        type(dialog, "price", "12.345");
        child<QComboBox>(dialog, "category")->setCurrentIndex(2);
        QTest::mouseClick(child<QCheckBox>(dialog, "shown"), Qt::LeftButton);
        enter(dialog, "M1", "增加", "Steel");

        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_doc.m_resourceLib.size(), 1u);
        QCOMPARE(m_doc.m_resourceLib[0].m_fPrice, 12.345f);
        QCOMPARE(m_doc.m_resourceLib[0].m_strCategory, std::string("主材"));
        QCOMPARE(m_doc.m_resourceLib[0].m_fAmount, 1.0f);
        QCOMPARE(listedRow(dialog, 0), (QStringList{QStringLiteral("M1"), QStringLiteral("Steel"),
                                                    QStringLiteral("t"), QStringLiteral("12.35"),
                                                    QStringLiteral("主材"), QStringLiteral("是")}));
        QVERIFY(m_doc.IsModified());
        QVERIFY2(!child<QTreeWidget>(dialog, "list")->currentItem(), "no row after a rebuild");
    }

    // Inserting puts the new entry before the selected row: X before A gives X, A, B, then Y
    // before row 2, which is B, gives X, A, Y, B. The row is clicked anew each time because the
    // list is rebuilt without a selection.
    void insertsBeforeTheSelectedRowAndDeletesIt()
    {
        CResourceDlg dialog(m_doc);
        dialog.show();
        enter(dialog, "A", "增加");
        enter(dialog, "B", "增加");
        clickRow(dialog, 0);
        enter(dialog, "X", "插入");
        clickRow(dialog, 2);
        enter(dialog, "Y", "插入");
        QCOMPARE(listedCodes(dialog), (QStringList{QStringLiteral("X"), QStringLiteral("A"),
                                                   QStringLiteral("Y"), QStringLiteral("B")}));

        // With several rows selected the buttons act on the one selected last.
        clickRow(dialog, 3);
        // Ctrl keeps B in row 3 selected and adds A in row 1, so A is the one that gets deleted.
        clickRow(dialog, 1, Qt::ControlModifier);
        press(dialog, "删除");
        QCOMPARE(libraryCodes(m_doc), (std::vector<std::string>{"X", "Y", "B"}));
        QCOMPARE(listedCodes(dialog).size(), 3);
        // Delete leaves the edit row alone.
        QCOMPARE(child<QLineEdit>(dialog, "code")->text(), QStringLiteral("Y"));
        QVERIFY(m_messages.isEmpty());
    }

    // Five refused steps in a row have to give five messages in the same order, with the library
    // and the modified flag untouched.
    void refusalsShowTheirMessageAndChangeNothing()
    {
        CResourceDlg dialog(m_doc);
        dialog.show();
        enter(dialog, "A", "增加");
        enter(dialog, "B", "增加");
        // The two additions above set the flag, so it is cleared here to let the last check speak
        // for the refusals alone.
        m_doc.SetModifiedFlag(false);

        enter(dialog, "", "增加");
        enter(dialog, "A", "增加");
        enter(dialog, "C", "插入"); // nothing selected after the rebuild
        press(dialog, "删除");
        clickRow(dialog, 1);
        // Row 1 is B; giving it the code of A would make a duplicate, and modify has its own
        // wording for that.
        enter(dialog, "A", "修改");
        QCOMPARE(m_messages,
                 (QStringList{QStringLiteral("提示|编码和名称不能为空!"),
                              QStringLiteral("提示|已存在相同编号的资源!"),
                              QStringLiteral("提示|请先选择一个资源!"),
                              QStringLiteral("提示|请先选择一个资源!"),
                              QStringLiteral("提示|已存在相同编号的资源,请先选择那个资源!")}));
        QCOMPARE(libraryCodes(m_doc), (std::vector<std::string>{"A", "B"}));
        QVERIFY(!m_doc.IsModified());
    }

    // The edit row is filled from the listed text, not from the stored number. A price of 12.345
    // therefore comes in as 12.35, and modify writes 12.35 back even though only the unit was
    // changed.
    void doubleClickFillsTheEditRowAsListedAndModifyStoresIt()
    {
        m_doc.m_resourceLib.push_back({"J1", "挖掘机", "台班", 12.345f, "机械", 1.0f});
        m_doc.m_resourceLib.push_back({"R1", "钢筋", "t", 1.0f, "自定义", 0.0f});
        CResourceDlg dialog(m_doc);
        dialog.show();
        QCOMPARE(listedRow(dialog, 1).last(), QStringLiteral("否"));

        doubleClickRow(dialog, 0);
        QCOMPARE(child<QLineEdit>(dialog, "code")->text(), QStringLiteral("J1"));
        QCOMPARE(child<QLineEdit>(dialog, "name")->text(), QStringLiteral("挖掘机"));
        QCOMPARE(child<QLineEdit>(dialog, "price")->text(), QStringLiteral("12.35"));
        QCOMPARE(child<QComboBox>(dialog, "category")->currentText(), QStringLiteral("机械"));
        QVERIFY(child<QCheckBox>(dialog, "shown")->isChecked());

        type(dialog, "unit", "h");
        press(dialog, "修改"); // keeps its own code
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_doc.m_resourceLib[0].m_fPrice, 12.35f);
        QCOMPARE(m_doc.m_resourceLib[0].m_strUnit, std::string("h"));
        QCOMPARE(listedRow(dialog, 0).at(2), QStringLiteral("h"));
        QVERIFY2(child<QTreeWidget>(dialog, "list")->currentItem()->isSelected(),
                 "the selection stays after a change");

        // A category the drop-down lacks keeps the drop-down's choice.
        doubleClickRow(dialog, 1);
        QCOMPARE(child<QComboBox>(dialog, "category")->currentText(), QStringLiteral("机械"));
        QVERIFY(!child<QCheckBox>(dialog, "shown")->isChecked());
    }

    // The price is read both when adding and when confirming, so the same bad text gives the
    // message twice. The dialog stays open with the focus in the price field.
    void unreadablePriceStopsTheOperationAndKeepsTheDialogOpen()
    {
        CResourceDlg dialog(m_doc);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        type(dialog, "price", "12,5");
        enter(dialog, "A", "增加");
        QVERIFY(m_doc.m_resourceLib.empty());
        press(dialog, "确定");
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_messages, (QStringList{QStringLiteral("提示|请输入一个数字。"),
                                          QStringLiteral("提示|请输入一个数字。")}));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dialog, "price"));
    }

    void cancelAfterAddingKeepsTheEntries()
    {
        // editLibrary blocks until the dialog closes, so the steps are queued first and run inside
        // its event loop.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<CResourceDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            enter(*dialog, "A", "增加");
            press(*dialog, "取消");
            // Without this a cancel button that failed to close the dialog would leave editLibrary
            // waiting forever.
            if (dialog->isVisible())
                dialog->reject();
        });
        CResourceDlg::editLibrary(m_doc);
        QCOMPARE(libraryCodes(m_doc), (std::vector<std::string>{"A"}));
        QVERIFY(m_doc.IsModified());
    }

    // The entries run from C0 to C149. Deleting row 120 takes out C120, so C121 moves up to index
    // 120 in both the library and the list.
    void showsEveryEntryOfALargeLibraryInOrder()
    {
        for (int i = 0; i < 150; ++i)
            m_doc.m_resourceLib.push_back({"C" + std::to_string(i), "n", "", 0.0f, "人工", 0.0f});
        CResourceDlg dialog(m_doc);
        dialog.show();
        QCOMPARE(listedCodes(dialog).size(), 150);
        auto *list = child<QTreeWidget>(dialog, "list");
        // Brings the row into the viewport, which clickRow depends on.
        list->scrollToItem(list->topLevelItem(120));
        clickRow(dialog, 120);
        press(dialog, "删除");
        QCOMPARE(m_doc.m_resourceLib[120].m_strCode, std::string("C121"));
        QCOMPARE(listedCodes(dialog).at(120), QStringLiteral("C121"));
    }

private:
    // Declared outside the tests so that it outlives the dialogs, which work on it directly.
    CKorimoDoc m_doc;
    QStringList m_messages;
};

QTEST_MAIN(TestResourceDlg)
#include "tst_resource_dlg.moc"

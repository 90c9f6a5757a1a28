/*
 * Tests the work dialog on its own, without the list or the commands: it is filled from a
 * WorkEdit, typed into, and its edit() is read after a button is pressed. The document serves as
 * the source of works and resources for the two pickers. The dialog checks only the form of an
 * entry, such as a whole number or storable characters, and leaves rules like a negative delay to
 * later code. Pickers open modally, so their steps are queued with onModal before the button is
 * pressed.
 */
#include "gui/editing/predecessor_dlg.h"
#include "gui/editing/resource_pick_dlg.h"
#include "gui/editing/work_dlg.h"

#include "editing_test_support.h"

#include <QLineEdit>
#include <QTreeWidget>

using namespace korimo;

using namespace korimo::editing_test;
using korimo::CPredecessorDlg;
using korimo::CResourcePickDlg;
using korimo::CWorkDlg;

namespace {

// Finds a box by its object name; a name the dialog does not have gives null, which the callers do
// not check.
QLineEdit *box(CWorkDlg &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
}

// In order: name, duration, predecessors, delay and resources. The two numbers of the resource
// have more than two decimals on purpose, so that rounding by the resource picker shows.
WorkEdit workB()
{
    return {"B", 4, "A", 1, {{"R1", "钢筋", "吨", 3.14159f, "材料", 1.239f}}};
}

// B, the work being edited, is the middle row. The library holds R1, which workB already has, and
// R2, which it does not.
void threeWorks(CKorimoDoc &doc)
{
    addWorks(doc, {{"A", ""}, {"B", "A"}, {"C", ""}});
    doc.m_resourceLib = {{"R1", "钢筋", "吨", 3.14159f, "材料", 1.0f},
                         {"R2", "木工", "工日", 80.0f, "人工", 1.0f}};
}

} // namespace

class TestWorkDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheWorkAndReturnsWhatWasTyped()
    {
        CKorimoDoc doc;
        threeWorks(doc);
        CWorkDlg dialog(doc, workB());
        dialog.show();

        QCOMPARE(dialog.windowTitle(), QStringLiteral("修改工作"));
        QCOMPARE(box(dialog, "name")->text(), QStringLiteral("B"));
        QCOMPARE(box(dialog, "duration")->text(), QStringLiteral("4"));
        QCOMPARE(box(dialog, "predecessors")->text(), QStringLiteral("A"));
        QCOMPARE(box(dialog, "delay")->text(), QStringLiteral("1"));

        box(dialog, "name")->setText(QStringLiteral("挖土"));
        // Spaces around a number are accepted: " 12 " gives 12.
        box(dialog, "duration")->setText(QStringLiteral(" 12 "));
        // The full-width comma comes back just as typed; the dialog does not turn it into a plain
        // one.
        box(dialog, "predecessors")->setText(QStringLiteral("A，C"));
        box(dialog, "delay")->setText(QStringLiteral("-2")); // the edit rule refuses it later
        press(dialog, QStringLiteral("确定"));

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const WorkEdit &edit = dialog.edit();
        QCOMPARE(QString::fromStdString(edit.m_strName), QStringLiteral("挖土"));
        QCOMPARE(edit.m_nDuration, 12);
        QCOMPARE(QString::fromStdString(edit.m_strPredecessors), QStringLiteral("A，C"));
        QCOMPARE(edit.m_nDelay, -2);
        QCOMPARE(edit.m_resources, workB().m_resources); // untouched without the picker
    }

    // Each row runs the test below once: the box to fill, the text to put in and the one message
    // expected.
    void refusesEntriesInsideTheDialog_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("fraction") << "duration"
                                  << "1.5"
                                  << "请输入一个整数。";
        QTest::newRow("letters") << "delay"
                                 << "abc"
                                 << "请输入一个整数。";
        QTest::newRow("empty") << "duration"
                               << ""
                               << "请输入一个整数。";
        // Only digits, but beyond 2147483647, the largest 32-bit integer, so it is refused like
        // text instead of wrapping round to some other delay.
        QTest::newRow("too large") << "delay"
                                   << "99999999999"
                                   << "请输入一个整数。";
        // The character takes two UTF-16 units in a QString, and the message has to quote it
        // whole, not one half of it.
        QTest::newRow("outside GBK") << "name" << QString::fromUtf8("A\xF0\x9F\x98\x80")
                                     << "工作名称中的字符“😀”不在GBK字符集中,不能保存!";
        QTest::newRow("line break") << "predecessors"
                                    << "A\nB"
                                    << "紧前工作不能含有换行符!";
    }

    void refusesEntriesInsideTheDialog()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        CMessageRecorder messages;
        CKorimoDoc doc;
        threeWorks(doc);
        CWorkDlg dialog(doc, workB());
        dialog.show();
        QLineEdit *edit = box(dialog, qPrintable(field));
        // The other boxes keep the valid values of workB, so exactly one message can come, and it
        // concerns this box.
        edit->setText(text);

        press(dialog, QStringLiteral("确定"));

        QCOMPARE(messages.texts(), QStringList{message});
        // Needed beside the result below: Rejected is also what a QDialog holds before it is
        // closed, so the result alone would not tell a refusal from a cancel.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.focusWidget(), edit);
        // A refused entry must not reach the edit, not even in the row that types into the name
        // box itself.
        QCOMPARE(QString::fromStdString(dialog.edit().m_strName), QStringLiteral("B"));
    }

    void untouchedTextsKeepTheirStoredBytes()
    {
        // A byte that is no GBK character is kept as an escape code point, which the
        // line edit cannot hold; a box left alone must give back the stored bytes.
        const std::string name = "A\xED\xB2\x80";
        CKorimoDoc doc;
        CWorkDlg dialog(doc, {name, 1, name, 0, {}});
        dialog.show();
        press(dialog, QStringLiteral("确定"));

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Compared as byte strings. Converting both sides to QString would replace the odd bytes
        // on each side and hide their loss.
        QVERIFY(dialog.edit().m_strName == name);
        QVERIFY(dialog.edit().m_strPredecessors == name);
    }

    void pickerStartsFromTheLoadedTextAndReplacesTheTypedOne()
    {
        CKorimoDoc doc;
        threeWorks(doc);
        CWorkDlg dialog(doc, workB());
        dialog.show();
        box(dialog, "predecessors")->setText(QStringLiteral("P"));
        box(dialog, "duration")->setText(QStringLiteral("7"));

        // One entry for each work in the order A, B, C, taken before the test ticks anything
        // itself.
        QList<bool> ticks;
        onModal<CPredecessorDlg>([&](CPredecessorDlg &picker) {
            QTreeWidget *list = picker.workList();
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                ticks << (list->topLevelItem(row)->checkState(0) == Qt::Checked);
            list->topLevelItem(2)->setCheckState(0, Qt::Checked);
            press(picker, QStringLiteral("确定"));
        });
        press(dialog, QStringLiteral("选择紧前工作"));

        QCOMPARE(ticks, (QList<bool>{true, false, false})); // from "A", not "P"
        QCOMPARE(box(dialog, "predecessors")->text(), QStringLiteral("A,C"));
        // The picker replaces the predecessors box only; what was typed elsewhere stays.
        QCOMPARE(box(dialog, "duration")->text(), QStringLiteral("7"));

        // The next picker starts from the last picked text; cancelling keeps the box.
        box(dialog, "predecessors")->setText(QStringLiteral("Q"));
        onModal<CPredecessorDlg>([&](CPredecessorDlg &picker) {
            ticks.clear();
            for (int row = 0; row < picker.workList()->topLevelItemCount(); ++row)
                ticks << (picker.workList()->topLevelItem(row)->checkState(0) == Qt::Checked);
            press(picker, QStringLiteral("取消"));
        });
        press(dialog, QStringLiteral("选择紧前工作"));
        // A and C are ticked, from the "A,C" picked last, although the box says "Q" by now.
        QCOMPARE(ticks, (QList<bool>{true, false, true}));
        QCOMPARE(box(dialog, "predecessors")->text(), QStringLiteral("Q"));
    }

    void resourcePickerReplacesTheWorkingList()
    {
        CKorimoDoc doc;
        threeWorks(doc);
        CWorkDlg dialog(doc, workB());
        dialog.show();

        onModal<CResourcePickDlg>([&](CResourcePickDlg &picker) {
            picker.libraryList()->setCurrentItem(picker.libraryList()->topLevelItem(1));
            press(picker, QStringLiteral("《 "));
            press(picker, QStringLiteral("确定"));
        });
        press(dialog, QStringLiteral("设定资源"));
        // Takes a resource out of the chosen list and then cancels, so the list accepted from the
        // first picker must survive.
        onModal<CResourcePickDlg>([&](CResourcePickDlg &picker) {
            picker.chosenList()->setCurrentItem(picker.chosenList()->topLevelItem(0));
            press(picker, QStringLiteral("  》"));
            press(picker, QStringLiteral("取消"));
        });
        press(dialog, QStringLiteral("设定资源"));
        press(dialog, QStringLiteral("确定"));

        // Accepting the picker rounds to two decimals even the resource nobody touched: 3.14159
        // becomes 3.14 and 1.239 becomes 1.24. R2 keeps its library price of 80 but enters with 0
        // as its last number, not the library's 1.
        const ResourceList expected{{"R1", "钢筋", "吨", 3.14f, "材料", 1.24f},
                                    {"R2", "木工", "工日", 80.0f, "人工", 0.0f}};
        QCOMPARE(dialog.edit().m_resources, expected);
    }
};

QTEST_MAIN(TestWorkDialog)
#include "tst_work_dialog.moc"

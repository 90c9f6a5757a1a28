/*
 * Drives the dialog that picks a work's predecessors from a list of the document's works. An
 * incoming text of names becomes ticks on the rows, the user changes the ticks, and confirming
 * turns them back into a text that follows document order. The tests cover both directions of that
 * conversion, the columns shown, keyboard use and cancelling.
 */
#include "gui/editing/predecessor_dlg.h"

#include "editing_test_support.h"

#include <QTreeWidget>

using namespace korimo;

using namespace korimo::editing_test;
using korimo::CPredecessorDlg;

namespace {

// Reads the check box in column 0 of each row, in list order, so the result can be compared with a
// plain list of booleans.
QList<bool> ticks(const CPredecessorDlg &dialog)
{
    QList<bool> out;
    for (int row = 0; row < dialog.workList()->topLevelItemCount(); ++row)
        out << (dialog.workList()->topLevelItem(row)->checkState(0) == Qt::Checked);
    return out;
}

} // namespace

class TestPredecessorDlg : public QObject
{
    Q_OBJECT

private slots:
    void listsEveryWorkWithTenColumns()
    {
        CKorimoDoc doc;
        addWorks(doc, {{"A", ""}, {"B", "A，C"}});
        // The values are set before the dialog is built, because the list is examined right after
        // construction without any refresh.
        doc.m_works[1].m_nDuration = 4;
        doc.m_works[1].m_bCritical = 1;
        doc.m_works[1].m_nEndNode = 7;
        CPredecessorDlg dialog(doc, "");

        QTreeWidget *list = dialog.workList();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选择紧前工作"));
        QCOMPARE(list->columnCount(), 10);
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("紧前工作"));
        QCOMPARE(list->headerItem()->text(9), QStringLiteral("节点编号"));
        QCOMPARE(list->columnWidth(2), 300);
        QCOMPARE(list->topLevelItemCount(), 2);
        const QTreeWidgetItem *b = list->topLevelItem(1);
        QCOMPARE(b->text(0), QStringLiteral("B"));
        QCOMPARE(b->text(1), QStringLiteral("4"));
        // The predecessor text is shown as stored: C is listed although the document has no such
        // work, and the full-width comma is kept.
        QCOMPARE(b->text(2), QStringLiteral("A，C"));
        // Column 8 shows the critical flag as a word, and column 9 the end node set above.
        QCOMPARE(b->text(8), QStringLiteral("是"));
        QCOMPARE(b->text(9), QStringLiteral("7"));
    }

    // Rows give the incoming text, the ticks it should produce on works A, B and C, and the text
    // built from those ticks. "C,A" ticks rows 0 and 2 and comes back as "A,C"; a full-width comma
    // is accepted as a separator but written back as an ASCII one.
    void ticksAndBuildsInDocumentOrder_data()
    {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<QString>("built");
        QTest::newRow("C,A") << "C,A" << QList<bool>{true, false, true} << "A,C";
        QTest::newRow("unknown Z dropped") << "A,Z" << QList<bool>{true, false, false} << "A";
        QTest::newRow("full-width comma") << "B，C" << QList<bool>{false, true, true} << "B,C";
        QTest::newRow("empty") << "" << QList<bool>{false, false, false} << "";
    }

    void ticksAndBuildsInDocumentOrder()
    {
        QFETCH(QString, incoming);
        QFETCH(QList<bool>, ticked);
        QFETCH(QString, built);
        CKorimoDoc doc;
        addWorks(doc, {{"A", ""}, {"B", ""}, {"C", ""}});
        CPredecessorDlg dialog(doc, incoming.toStdString());
        dialog.show();

        // Checked before the button is pressed, so a wrong tick is told apart from a wrong text
        // built out of correct ticks.
        QCOMPARE(ticks(dialog), ticked);
        press(dialog, QStringLiteral("确定"));

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(dialog.predecessorText()), built);
    }

    void tickingByKeyboardAndCancelling()
    {
        CKorimoDoc doc;
        addWorks(doc, {{"A", ""}, {"B", ""}, {"C", ""}});
        {
            CPredecessorDlg dialog(doc, "A");
            dialog.show();
            QTreeWidget *list = dialog.workList();
            list->setFocus();
            list->setCurrentItem(list->topLevelItem(2));
            // Space toggles the current row. Row 2 gains its tick and row 0, ticked by the
            // incoming "A", loses it, which leaves only C.
            QTest::keyClick(list, Qt::Key_Space);
            list->setCurrentItem(list->topLevelItem(0));
            QTest::keyClick(list, Qt::Key_Space);
            press(dialog, QStringLiteral("确定"));
            QCOMPARE(QString::fromStdString(dialog.predecessorText()), QStringLiteral("C"));
        }
        {
            CPredecessorDlg dialog(doc, "A");
            dialog.show();
            dialog.workList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
            press(dialog, QStringLiteral("取消"));
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            // After a cancel the text is still the incoming "A", not "A,B", although B was ticked
            // in the meantime.
            QCOMPARE(QString::fromStdString(dialog.predecessorText()), QStringLiteral("A"));
        }
    }
};

QTEST_MAIN(TestPredecessorDlg)
#include "tst_predecessor_dlg.moc"

/*
 * Types progress figures into the progress dialog and checks the effect on each work, the forecast
 * total and what reaches the document. A prepared example document is rebuilt for each test, with
 * a history object over it and a hook that collects message boxes. The dialog works on its own
 * checks; the document changes only when editChecks runs the dialog and it is confirmed. Tests
 * using editChecks queue their input on a timer first, since that call blocks until the dialog
 * closes.
 */
#include "core/progress/progress_fixture.h"
#include "gui/common/document_history.h"
#include "gui/common/message_box.h"
#include "gui/dialogs/progress_dlg.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace korimo;

namespace {

// Clicks the first button whose text matches exactly. A missing button ends the whole program
// through qFatal; simply returning would leave a modal dialog open and the test waiting for ever.
void press(QWidget &dialog, const char *buttonText)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == QString::fromUtf8(buttonText)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    qFatal("no button %s", buttonText);
}

// The row of the work named name, or -1.
int rowOf(const QTableWidget &table, const char *name)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.item(row, 0)->text() == QString::fromUtf8(name))
            return row;
    }
    return -1;
}

// A cell's text as the item's editor commits it.
void typeInto(QTableWidget &table, int row, int column, const char *text)
{
    // A failed check returns from this helper only, which is enough to keep -1 from reaching
    // table.item.
    QVERIFY(row >= 0);
    table.item(row, column)->setText(QString::fromUtf8(text));
    QApplication::processEvents(); // the table is filled again after the edit
}

QString cell(const QTableWidget &table, const char *name, int column)
{
    const int row = rowOf(table, name);
    // A missing row yields a marker that differs from an empty cell, so a comparison fails with a
    // readable text instead of following a null item.
    return row < 0 ? QStringLiteral("<none>") : table.item(row, column)->text();
}

} // namespace

class TestProgressDlg : public QObject
{
    Q_OBJECT

private slots:
    // The test object and its members are shared by all the tests, so messages, document and
    // history are reset here. The modified flag is cleared after the example is built, so that a
    // later IsModified reflects the dialog's work alone.
    void init()
    {
        m_messages.clear();
        korimo::SetMessageHook(korimo::messageLines(m_messages));
        makeWorkedExample(m_doc);
        m_doc.SetModifiedFlag(false);
        m_history = std::make_unique<CDocumentHistory>(m_doc);
    }
    void cleanup()
    {
        m_history.reset();
        korimo::SetMessageHook({});
    }

    // The worked example entered through the dialog, and the forecast beside the plan.
    void theWorkedExampleTypedIn()
    {
        CProgressDlg dialog(m_doc);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Without a check date there is nothing to record against, so the table starts disabled.
        QCOMPARE(dialog.checkChoice()->count(), 0);
        QVERIFY(!dialog.table()->isEnabled());

        dialog.newDate()->setDate(QDate(2025, 3, 7)); // the end of day 5
        press(dialog, "新增检查日期");
        QCOMPARE(dialog.checkChoice()->currentText(), QStringLiteral("2025-03-07"));
        QTableWidget &table = *dialog.table();
        QCOMPARE(table.rowCount(), 4); // A, B, C, D: due by the check

        // A work's progress can be given as a percentage or as remaining days; the three edits use
        // both ways.
        typeInto(table, rowOf(table, "C"), CProgressDlg::kPercentColumn, "50");
        typeInto(table, rowOf(table, "D"), CProgressDlg::kRemainingColumn, "2");
        typeInto(table, rowOf(table, "B"), CProgressDlg::kPercentColumn, "75");
        QCOMPARE(cell(table, "C", 5), QStringLiteral("1"));
        QCOMPARE(cell(table, "C", 8), QStringLiteral("影响总工期 1 天"));
        QCOMPARE(cell(table, "D", 8), QStringLiteral("无影响"));
        QCOMPARE(cell(table, "D", 6), QStringLiteral("2"));
        QCOMPARE(cell(table, "B", 5), QStringLiteral("2"));
        // B shows 2 in column 5 but an effect of only 1 day on the total, so the effect is worked
        // out separately and not copied from that column.
        QCOMPARE(cell(table, "B", 8), QStringLiteral("影响总工期 1 天"));
        // Each typed value shows what it implies in the other column.
        QCOMPARE(cell(table, "B", CProgressDlg::kRemainingColumn), QStringLiteral("1"));
        QCOMPARE(cell(table, "D", CProgressDlg::kPercentColumn), QStringLiteral("33"));
        QVERIFY(m_messages.isEmpty());

        press(dialog, "按进度重新分析");
        // B and C each put the total back by 1 day, yet the forecast is 11 and not 12: the effects
        // are not added up. The plan in the document stays at 10.
        QCOMPARE(dialog.forecastLabel()->text(),
                 QStringLiteral("计划总工期: 10 天    预测总工期: 11 天"));
        QCOMPARE(m_doc.m_nTotalDuration, 10);

        // A refused text is told and changes nothing.
        typeInto(table, rowOf(table, "C"), CProgressDlg::kPercentColumn, "150");
        QCOMPARE(m_messages, QStringList{QStringLiteral("提示|请输入一个在0和100之间的整数。")});
        QCOMPARE(cell(table, "C", CProgressDlg::kPercentColumn), QStringLiteral("50"));

        expectThreeEntries(dialog);
        // The document is untouched until "确定".
        QVERIFY(m_doc.m_progressChecks.empty());
        QVERIFY(!m_doc.IsModified());
    }

    void okWritesTheChecksBackAndMarksTheDocument()
    {
        // Runs inside the modal loop started by editChecks below, which is why the dialog is
        // looked up as the active modal widget.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<CProgressDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->newDate()->setDate(QDate(2025, 3, 7));
            press(*dialog, "新增检查日期");
            typeInto(*dialog->table(), rowOf(*dialog->table(), "C"), CProgressDlg::kPercentColumn,
                     "50");
            press(*dialog, "确定");
        });
        QVERIFY(CProgressDlg::editChecks(*m_history));
        QVERIFY(m_doc.IsModified());
        QCOMPARE(m_doc.m_progressChecks.size(), std::size_t{1});
        // Only the work that was typed in gets an entry; the other rows of the table leave no
        // trace in the document.
        QCOMPARE(m_doc.m_progressChecks[0].m_entries.size(), std::size_t{1});
        QCOMPARE(m_doc.m_progressChecks[0].m_entries[0].m_strWork, std::string("C"));

        // Cancelled, nothing changes.
        m_doc.SetModifiedFlag(false);
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<CProgressDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The stored check is already selected when the dialog opens again, so D can be edited
            // without adding a date.
            typeInto(*dialog->table(), rowOf(*dialog->table(), "D"), CProgressDlg::kRemainingColumn,
                     "1");
            press(*dialog, "取消");
        });
        QVERIFY(!CProgressDlg::editChecks(*m_history));
        QVERIFY(!m_doc.IsModified());
        QCOMPARE(m_doc.m_progressChecks[0].m_entries.size(), std::size_t{1});
    }

    // An entry whose work was renamed in the session is told and dropped, never moved.
    void staleEntriesAreToldAndDropped()
    {
        CProgressCheck check = checkAtDay(m_doc, 5);
        check.m_entries = {percentOf(m_doc, 2, 50), percentOf(m_doc, 3, 10)};
        m_doc.m_progressChecks = {check};
        // Renamed after the entries were made, so the first entry still carries the name C while
        // the work at index 2 is now C2.
        m_doc.m_works[2].m_strName = "C2";
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<CProgressDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The 50 percent recorded for C must not turn up under the new name.
            QCOMPARE(cell(*dialog->table(), "C2", CProgressDlg::kPercentColumn), QString());
            press(*dialog, "确定");
        });
        QVERIFY(CProgressDlg::editChecks(*m_history));
        // The message names the check date, the position counted from 1 (index 2 is item 3) and
        // the old name. The entry for D still matches its work and is kept.
        QCOMPARE(m_messages, QStringList{QStringLiteral(
                                 "提示|以下进度记录与工作不再对应(工作已改名、删除或移动),"
                                 "已舍去:\n2025-03-07 第 3 项工作\"C\"")});
        QCOMPARE(m_doc.m_progressChecks[0].m_entries,
                 (std::vector<ProgressEntry>{percentOf(m_doc, 3, 10)}));
    }

private:
    // Expects one check with the entries for C, D and B, which also shows that the refused 150
    // added none. The failed comparisons inside return from this helper only, not from the calling
    // test.
    static void expectThreeEntries(const CProgressDlg &dialog)
    {
        QCOMPARE(dialog.checks().size(), std::size_t{1});
        QCOMPARE(dialog.checks()[0].m_entries.size(), std::size_t{3});
        QCOMPARE(dialog.checks()[0].m_nColour, CProgressCheck::kDefaultColour);
    }

    CKorimoDoc m_doc;
    // Declared after m_doc, and therefore destroyed before the document it was built on.
    std::unique_ptr<CDocumentHistory> m_history;
    QStringList m_messages;
};

QTEST_MAIN(TestProgressDlg)
#include "tst_progress_dlg.moc"

/*
 * Checks the dialog that edits a project's rest days: a list of single dates and a tick box for
 * each weekday. The tests pick dates in the calendar, press the buttons and compare the listed
 * texts with m_restDays and m_bWeekRest. Edits stay inside the dialog until it is confirmed, so
 * the document is checked both before and after. Some tests construct the dialog themselves, while
 * those for editDocument queue their steps on a timer, since that call blocks until the dialog
 * closes. Messages are collected in m_messages through a hook.
 */
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "gui/common/message_box.h"
#include "gui/dialogs/rest_day_dlg.h"
#include "support/dialog_driving.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace korimo;

namespace {

// The document keeps dates as OLE day numbers in doubles, so expected values are built the same
// way and can be compared exactly.
double date(int year, int month, int day)
{
    return OleDate::fromYmd({year, month, day});
}

QCalendarWidget *calendar(QWidget &dialog)
{
    return dialog.findChild<QCalendarWidget *>(QStringLiteral("calendar"));
}

QListWidget *dateList(QWidget &dialog)
{
    return dialog.findChild<QListWidget *>(QStringLiteral("dates"));
}

// Sets the date directly instead of clicking a day cell. Nothing is added to the list until 添加 or
// 插入 is pressed.
void pick(QWidget &dialog, int year, int month, int day)
{
    calendar(dialog)->setSelectedDate(QDate(year, month, day));
}

// Clicks the viewport because visualItemRect is given in its coordinates. The row must exist and
// be in view.
void selectRow(QWidget &dialog, int row)
{
    QListWidget *list = dateList(dialog);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
}

QStringList listed(QWidget &dialog)
{
    QStringList texts;
    for (int row = 0; row < dateList(dialog)->count(); ++row)
        texts << dateList(dialog)->item(row)->text();
    return texts;
}

// Finds the box by its visible label. qFatal does not return, so a wrong label ends the run and
// callers never get a null pointer.
QCheckBox *weekdayBox(QWidget &dialog, const char *label)
{
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
        if (box->text() == QString::fromUtf8(label))
            return box;
    }
    qFatal("no box %s", label);
}

} // namespace

class TestRestDayDlg : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_messages.clear();
        korimo::SetMessageHook(korimo::messageLines(m_messages));
        // A fixed start date keeps the tests independent of today, and the calendar opens on it.
        m_doc.DeleteContents(date(2005, 1, 1));
        m_doc.m_restDays = {date(2005, 2, 9)};
        m_doc.SetModifiedFlag(false);
    }
    void cleanup() { korimo::SetMessageHook({}); }

    // The flag at index 5 belongs to 星期六, so exactly that box has to be ticked.
    void opensWithTheDocumentsDatesAndFlags()
    {
        m_doc.m_bWeekRest = {0, 0, 0, 0, 0, 1, 0};
        CRestDayDlg dialog(m_doc);
        dialog.show();
        QCOMPARE(listed(dialog), QStringList{QStringLiteral("2005年2月9日")});
        QStringList ticked;
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
            if (box->isChecked())
                ticked << box->text();
        }
        QCOMPARE(ticked, QStringList{QStringLiteral("星期六")});
        // The calendar opens at the project's start, not at today.
        QCOMPARE(calendar(dialog)->selectedDate(), QDate(2005, 1, 1));
        QCOMPARE(calendar(dialog)->yearShown(), 2005);
        QCOMPARE(calendar(dialog)->monthShown(), 1);
    }

    // In a dialog Enter normally presses the default button. While the year is being edited it
    // must only finish that edit: the calendar moves to 2007, the dialog stays open and its result
    // stays 0.
    void enterInTheYearFieldDoesNotConfirm()
    {
        CRestDayDlg dialog(m_doc);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSpinBox *year = calendar(dialog)->findChild<QSpinBox *>();
        QVERIFY(year);
        // The calendar keeps its year editor hidden until the year is clicked, and a hidden field
        // cannot take the focus.
        year->show();
        year->setFocus();
        year->selectAll();
        QTest::keyClicks(year, QStringLiteral("2007"));
        QTest::keyClick(year, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(calendar(dialog)->yearShown(), 2007);
        QVERIFY(!m_doc.IsModified());
        // Elsewhere Enter still means "确定".
        dialog.findChild<QListWidget *>()->setFocus();
        QTest::keyClick(dialog.findChild<QListWidget *>(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Dates are neither sorted nor checked for duplicates: 10 May stays ahead of 1 May, which is
    // listed twice because it was added twice. Inserting 31 January with row 0 selected puts it
    // before 9 February.
    void addAndInsertKeepTheOrderEnteredAndConfirmWritesBack()
    {
        CRestDayDlg dialog(m_doc);
        dialog.show();
        pick(dialog, 2005, 5, 10);
        press(dialog, "添加");
        pick(dialog, 2005, 5, 1);
        press(dialog, "添加");
        press(dialog, "添加");
        selectRow(dialog, 0);
        pick(dialog, 2005, 1, 31);
        press(dialog, "插入");
        QCOMPARE(listed(dialog),
                 (QStringList{QStringLiteral("2005年1月31日"), QStringLiteral("2005年2月9日"),
                              QStringLiteral("2005年5月10日"), QStringLiteral("2005年5月1日"),
                              QStringLiteral("2005年5月1日")}));
        QVERIFY(!m_doc.IsModified());

        QTest::mouseClick(weekdayBox(dialog, "星期六"), Qt::LeftButton);
        press(dialog, "确定");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_doc.m_restDays,
                 (std::vector<double>{date(2005, 1, 31), date(2005, 2, 9), date(2005, 5, 10),
                                      date(2005, 5, 1), date(2005, 5, 1)}));
        // Index 6 is set in a fresh document already; the click on 星期六 adds index 5.
        QCOMPARE(m_doc.m_bWeekRest, (std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 1, 1}));
        QVERIFY(m_doc.IsModified());
        QVERIFY(m_messages.isEmpty());
    }

    // Both buttons need a selected row. After the one date is deleted nothing is selected, so a
    // second delete gives the third message.
    void insertAndDeleteWithoutSelectionAreRefused()
    {
        CRestDayDlg dialog(m_doc);
        dialog.show();
        press(dialog, "插入");
        press(dialog, "删除");
        QCOMPARE(m_messages, (QStringList{QStringLiteral("提示|请先选择休息日!"),
                                          QStringLiteral("提示|请先选择休息日!")}));
        QCOMPARE(dateList(dialog)->count(), 1);

        selectRow(dialog, 0);
        press(dialog, "删除");
        QCOMPARE(dateList(dialog)->count(), 0);
        press(dialog, "删除"); // the selection went with the row
        QCOMPARE(m_messages.size(), 3);
    }

    // The deleted date and the clicked weekday exist only in the dialog, so cancelling makes
    // editDocument return false with dates, flags and modified state as before.
    void cancelLeavesTheDocumentAsItWas()
    {
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<CRestDayDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            selectRow(*dialog, 0);
            press(*dialog, "删除");
            QTest::mouseClick(weekdayBox(*dialog, "星期一"), Qt::LeftButton);
            press(*dialog, "取消");
            // Closes the dialog if the button did not, or editDocument would never return.
            if (dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(!CRestDayDlg::editDocument(m_doc));
        QCOMPARE(m_doc.m_restDays, std::vector<double>{date(2005, 2, 9)});
        QCOMPARE(m_doc.m_bWeekRest, (std::array<std::int32_t, 7>{0, 0, 0, 0, 0, 0, 1}));
        QVERIFY(!m_doc.IsModified());
    }

    // Confirming counts as a change in itself: the flag is set although the dates are the same.
    void confirmWithoutChangeStillMarksModified()
    {
        QTimer::singleShot(0, [] { press(*QApplication::activeModalWidget(), "确定"); });
        QVERIFY(CRestDayDlg::editDocument(m_doc));
        QVERIFY(m_doc.IsModified());
        QCOMPARE(m_doc.m_restDays, std::vector<double>{date(2005, 2, 9)});
    }

    void allSevenWeekdaysCanBeTicked()
    {
        CRestDayDlg dialog(m_doc);
        dialog.show();
        for (const char *label : CRestDayEditor::kWeekdayLabels) {
            // A box that is already ticked is passed over, because a click would untick it. In a
            // fresh document that applies to the last weekday flag.
            if (!weekdayBox(dialog, label)->isChecked())
                QTest::mouseClick(weekdayBox(dialog, label), Qt::LeftButton);
        }
        press(dialog, "确定");
        QCOMPARE(m_doc.m_bWeekRest, (std::array<std::int32_t, 7>{1, 1, 1, 1, 1, 1, 1}));
    }

private:
    CKorimoDoc m_doc;
    QStringList m_messages;
};

QTEST_MAIN(TestRestDayDlg)
#include "tst_rest_day_dlg.moc"

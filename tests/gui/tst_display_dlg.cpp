/*
 * Drives the display settings dialog as a user would and checks what reaches the view settings and
 * the document. Most tests queue an action with onDialog and then call CDisplayDlg::editSettings,
 * which stays in its modal loop until that action presses a button; the results are compared
 * afterwards. The bad number test shows a dialog itself, so that it can inspect it after a refused
 * OK. The tests share one object, whose document, settings and message list init() resets each
 * time.
 */
#include "core/model/korimo_doc.h"
#include "core/model/view_settings.h"
#include "gui/common/message_box.h"
#include "gui/dialogs/display_dlg.h"
#include "support/dialog_driving.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace korimo;

namespace {

// Selecting first makes the keys replace the old text instead of adding to it. An empty text sends
// no keys, so it would leave the field as it was.
void type(QWidget &dialog, const char *name, const char *text)
{
    field(dialog, name)->selectAll();
    QTest::keyClicks(field(dialog, name), QString::fromUtf8(text));
}

// Matches the whole label exactly. An unknown label ends the test program through qFatal, so
// callers never get a null pointer.
QCheckBox *box(QWidget &dialog, const char *label)
{
    for (QCheckBox *check : dialog.findChildren<QCheckBox *>()) {
        if (check->text() == QString::fromUtf8(label))
            return check;
    }
    qFatal("no box %s", label);
}

// On the box itself: the cell may be wider than the box and its text.
void clickBox(QCheckBox *check)
{
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
}

// Runs action on the modal dialog as soon as the command shows it.
void onDialog(std::function<void(QWidget &)> action)
{
    // The timer fires only once an event loop runs, so onDialog has to be called before
    // editSettings enters its modal loop. The action is copied into the lambda because onDialog
    // has returned by then.
    QTimer::singleShot(0, [action] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<CDisplayDlg *>(dialog));
        // A failed check inside the action returns from the action alone, so control still comes
        // back here and the dialog can be closed.
        action(*dialog);
        // A failed check must not leave the command waiting for ever.
        if (dialog->isVisible())
            qobject_cast<CDisplayDlg *>(dialog)->reject();
    });
}

} // namespace

class TestDisplayDlg : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_messages.clear();
        korimo::SetMessageHook(korimo::messageLines(m_messages));
        m_doc.DeleteContents(38000.0);
        m_doc.SetModifiedFlag(false);
        m_view = ViewSettings{};
    }
    void cleanup() { korimo::SetMessageHook({}); }

    void opensWithTheDefaultsAndWritesTheEditsBack()
    {
        onDialog([](QWidget &dialog) {
            for (const char *name : {"left", "right", "top", "bottom"})
                QCOMPARE(field(dialog, name)->text(), QStringLiteral("800"));
            QCOMPARE(field(dialog, "dateInterval")->text(), QStringLiteral("2"));
            for (const char *label : {"显示工作名称", "显示持续时间", "显示资源图"})
                QVERIFY(box(dialog, label)->isChecked());

            // Left and top are shown 600 higher than they are stored: 600 typed here is written
            // back as 0. Right and bottom are stored as typed, so -5 stays -5 and the untouched
            // 800 stays 800.
            type(dialog, "left", "600");
            type(dialog, "top", "600");
            type(dialog, "right", "-5");
            type(dialog, "dateInterval", "4");
            QTest::mouseClick(box(dialog, "显示资源图"), Qt::LeftButton);
            press(dialog, "确定");
        });
        QVERIFY(CDisplayDlg::editSettings(m_doc, m_view));
        QCOMPARE(m_view.m_nLeftMargin, std::int16_t(0));
        QCOMPARE(m_view.m_nTopMargin, std::int16_t(0));
        QCOMPARE(m_view.m_nRightMargin, std::int16_t(-5));
        QCOMPARE(m_view.m_nBottomMargin, std::int16_t(800));
        QCOMPARE(m_doc.m_nDateInterval, std::int16_t(4));
        QVERIFY(!m_view.m_bShowResourceCurve);
        QVERIFY(m_view.m_bShowWorkName && m_view.m_bShowDuration);
        QVERIFY(m_doc.IsModified());
        QVERIFY(m_messages.isEmpty());
    }

    void theFourOptionsStartOffAndAreWrittenBack()
    {
        onDialog([](QWidget &dialog) {
            for (const char *label :
                 {"标注时差", "波形线表示自由时差", "显示总时差", "资源曲线按最早时间"}) {
                QVERIFY(!box(dialog, label)->isChecked());
                clickBox(box(dialog, label));
            }
            press(dialog, "确定");
        });
        QVERIFY(CDisplayDlg::editSettings(m_doc, m_view));
        QVERIFY(m_view.m_bShowFloats);
        QVERIFY(m_view.m_bWavyFreeFloat);
        QVERIFY(m_view.m_bShowGanttFloat);
        QVERIFY(m_view.m_bCurveByEarliest);

        // Opened again, the boxes show what was written back.
        onDialog([](QWidget &dialog) {
            QVERIFY(box(dialog, "标注时差")->isChecked());
            QVERIFY(box(dialog, "资源曲线按最早时间")->isChecked());
            // Only this box is toggled, so the second round also shows that the other three
            // options survive being loaded and written back.
            clickBox(box(dialog, "显示总时差"));
            press(dialog, "确定");
        });
        QVERIFY(CDisplayDlg::editSettings(m_doc, m_view));
        QVERIFY(!m_view.m_bShowGanttFloat);
        QVERIFY(m_view.m_bShowFloats && m_view.m_bWavyFreeFloat && m_view.m_bCurveByEarliest);
    }

    void cancelChangesNothing()
    {
        onDialog([](QWidget &dialog) {
            type(dialog, "left", "1000");
            QTest::mouseClick(box(dialog, "显示工作名称"), Qt::LeftButton);
            press(dialog, "取消");
        });
        QVERIFY(!CDisplayDlg::editSettings(m_doc, m_view));
        QCOMPARE(m_view, ViewSettings{});
        QCOMPARE(m_doc.m_nDateInterval, std::int16_t(2));
        QVERIFY(!m_doc.IsModified());
    }

    // OK counts as an edit even when no value differs: the settings stay equal to the defaults,
    // yet the document becomes modified.
    void confirmWithoutChangeStillMarksModified()
    {
        onDialog([](QWidget &dialog) { press(dialog, "确定"); });
        QVERIFY(CDisplayDlg::editSettings(m_doc, m_view));
        QCOMPARE(m_view, ViewSettings{});
        QVERIFY(m_doc.IsModified());
    }

    void badNumbersKeepTheDialogOpenWithTheFocusInTheField_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("interval 0") << "dateInterval"
                                    << "0"
                                    << "日期间隔(天)必须在1到400之间!";
        QTest::newRow("interval 401") << "dateInterval"
                                      << "401"
                                      << "日期间隔(天)必须在1到400之间!";
        QTest::newRow("beyond 16 bits") << "bottom"
                                        << "32768"
                                        << "请输入一个在-32768和32767之间的整数。";
        QTest::newRow("not a number") << "right"
                                      << "8OO"
                                      << "请输入一个在-32768和32767之间的整数。";
        // The stored left margin is the typed one less 600, so -32168 becomes -32768, the lowest
        // 16-bit value, and -32169 would fall one below it. That is why the lower limit in this
        // message differs.
        QTest::newRow("left margin beyond 16 bits") << "left"
                                                    << "-32169"
                                                    << "请输入一个在-32168和32767之间的整数。";
    }

    void badNumbersKeepTheDialogOpenWithTheFocusInTheField()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Shown without a modal loop, so press returns here while the dialog is still open and its
        // state can be checked.
        CDisplayDlg dialog(DisplaySettingsRules::shown(m_view, m_doc));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit *edit = field(dialog, fieldName.toUtf8().constData());
        edit->selectAll();
        QTest::keyClicks(edit, text);
        press(dialog, "确定");
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_messages, QStringList{QStringLiteral("提示|") + message});
        QCOMPARE(QApplication::focusWidget(), edit);

        // Mended, the same dialog closes.
        edit->selectAll();
        // 3 is valid in each field the rows use: it lies within 1 to 400 for the interval, and as
        // a left margin it is stored as -597.
        QTest::keyClicks(edit, QStringLiteral("3"));
        press(dialog, "确定");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

private:
    CKorimoDoc m_doc;
    ViewSettings m_view;
    QStringList m_messages;
};

QTEST_MAIN(TestDisplayDlg)
#include "tst_display_dlg.moc"

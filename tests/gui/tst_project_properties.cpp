/*
 * Tests the project properties dialog through CProjectDlg::editDocument, which shows it modally
 * and writes the fields back to the document on OK. A test first fills a document, then queues its
 * input with onDialog, and only then calls editDocument, whose result says whether the dialog was
 * accepted. Messages shown by the dialog are caught by a hook that cleanup removes.
 */
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "gui/common/message_box.h"
#include "gui/dialogs/project_properties_dlg.h"
#include "support/dialog_driving.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace korimo;

namespace {

// Runs action on the modal project dialog as soon as the command shows it.
void onDialog(std::function<void(CProjectDlg &)> action)
{
    // Call this before editDocument, which blocks until the dialog closes: the timer fires in the
    // dialog's event loop. The action is captured by value because this function has returned by
    // then.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<CProjectDlg *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        action(*dialog);
    });
}

void fillDocument(CKorimoDoc &doc)
{
    // The half added to the date is noon, so that a lost time of day can be noticed.
    doc.DeleteContents(OleDate::fromYmd({2024, 3, 1}) + 0.5);
    doc.m_strProject = "综合楼";
    doc.m_strDesignUnit = "设计院";
    doc.m_strChecker = "王五";
    doc.m_strPassword = "pw";
    // Cleared last, so that a set flag after the dialog can only come from the dialog.
    doc.SetModifiedFlag(false);
}

} // namespace

class TestProjectProperties : public QObject
{
    Q_OBJECT

private slots:
    // The hook writes into a list local to its test, so it must not stay installed for the next
    // one.
    void cleanup() { korimo::SetMessageHook({}); }

    void showsTheDocumentAndWritesBackOnOk()
    {
        CKorimoDoc doc;
        fillDocument(doc);
        onDialog([](CProjectDlg &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("网络图属性"));
            QCOMPARE(field(dialog, "工程名称")->text(), QStringLiteral("综合楼"));
            QCOMPARE(field(dialog, "校核人")->text(), QStringLiteral("王五"));
            QCOMPARE(field(dialog, "密码")->echoMode(), QLineEdit::Password);
            // The outer spaces are deliberate: the text must reach the document untrimmed.
            field(dialog, "工程名称")->setText(QStringLiteral(" 新楼 B "));
            field(dialog, "审核人")->setText(QStringLiteral("赵六"));
            field(dialog, "密码")->clear();
            press(dialog, "确定");
        });
        QVERIFY(CProjectDlg::editDocument(doc));
        QCOMPARE(doc.m_strProject, std::string(" 新楼 B "));
        QCOMPARE(doc.m_strReviewer, std::string("赵六"));
        QCOMPARE(doc.m_strPassword, std::string());
        // A field nobody touched keeps its value.
        QCOMPARE(doc.m_strDesignUnit, std::string("设计院"));
        QVERIFY(doc.IsModified());
    }

    void cancelAndEscapeChangeNothing()
    {
        // Both ways out must behave alike, each tried on a new document so the first round cannot
        // hide a change in the second.
        for (const bool useEscape : {false, true}) {
            CKorimoDoc doc;
            fillDocument(doc);
            onDialog([useEscape](CProjectDlg &dialog) {
                field(dialog, "工程名称")->setText(QStringLiteral("changed"));
                if (useEscape)
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                else
                    press(dialog, "取消");
            });
            QVERIFY(!CProjectDlg::editDocument(doc));
            QCOMPARE(doc.m_strProject, std::string("综合楼"));
            QVERIFY(!doc.IsModified());
        }
    }

    void changingOnlyTheDayKeepsTheTime()
    {
        CKorimoDoc doc;
        fillDocument(doc);
        onDialog([](CProjectDlg &dialog) {
            auto *start = dialog.findChild<QDateEdit *>(QStringLiteral("开始时间"));
            QVERIFY(start);
            QCOMPARE(start->date(), QDate(2024, 3, 1));
            // The editor shows only the date, so the dialog has to add the old time back: March 1
            // at noon must become April 15 at noon, not midnight.
            start->setDate(QDate(2024, 4, 15));
            press(dialog, "确定");
        });
        QVERIFY(CProjectDlg::editDocument(doc));
        QCOMPARE(doc.m_dtStart, OleDate::fromYmd({2024, 4, 15}) + 0.5);
        QVERIFY(doc.IsModified());
    }

    void unstorableTextKeepsTheDialogOpen()
    {
        CKorimoDoc doc;
        fillDocument(doc);
        QStringList messages;
        korimo::SetMessageHook(korimo::messageLines(messages));
        onDialog([](CProjectDlg &dialog) {
            // The emoji cannot be stored, so the first OK must give a message and leave the dialog
            // open for correction.
            field(dialog, "监理单位")->setText(QStringLiteral("监理😀"));
            press(dialog, "确定");
            QVERIFY(dialog.isVisible());
            field(dialog, "监理单位")->setText(QStringLiteral("监理"));
            press(dialog, "确定");
        });
        QVERIFY(CProjectDlg::editDocument(doc));
        // One message for two presses of OK: the corrected text is accepted silently.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.front().startsWith(QStringLiteral("提示|")),
                 qPrintable(messages.front()));
        QVERIFY2(messages.front().contains(QStringLiteral("监理单位")),
                 qPrintable(messages.front()));
        QCOMPARE(doc.m_strSupervisor, std::string("监理"));
    }
};

QTEST_MAIN(TestProjectProperties)
#include "tst_project_properties.moc"

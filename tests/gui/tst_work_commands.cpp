/*
 * Drives the commands of the work list through clicks, keys, menus and dialogs, then compares the
 * works in the document, its modified flag, the cells and selection of the list and the messages
 * shown. Each test but the keyboard one builds a CWorkListFixture, which ties one document, one
 * list and one CWorkCommands together; the keyboard test uses a real main frame instead. Dialogs
 * are modal, so a test first hands onModal the steps to take in the dialog and only then sends the
 * command that opens it.
 */
#include "gui/common/command_ids.h"
#include "gui/editing/resource_pick_dlg.h"
#include "gui/editing/work_commands.h"
#include "gui/editing/work_dlg.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/editing/work_popup_menu.h"
#include "gui/shell/main_frame.h"

#include "editing_test_support.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace korimo;
using namespace korimo::editing_test;

namespace {

// A window holding the list with its commands, as the main window holds them.
struct CWorkListFixture
{
    // Declared first and so destroyed last: the list keeps a pointer to this document, and the
    // window takes the list down before the document goes.
    CKorimoDoc doc;
    QWidget window;
    // Owned by the window through the Qt parent, so nothing deletes it here. The initializer uses
    // the window, which therefore has to be declared above it.
    CWorkListCtrl *list = new CWorkListCtrl(&window);
    std::unique_ptr<CWorkCommands> commands;

    // Each pair is a work's name and its predecessors, as in {"B", "A"}: B waits for A.
    explicit CWorkListFixture(std::initializer_list<std::pair<const char *, const char *>> works)
    {
        addWorks(doc, works);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        window.resize(900, 500);
        list->SetDocument(&doc);
        commands = std::make_unique<CWorkCommands>(*list, doc);
        window.show();
    }
    // The commands refer to the list, so they go while the window, and the list with it, still
    // exists.
    ~CWorkListFixture() { commands.reset(); }

    // Scrolls first, because visualRect answers in viewport coordinates: a row outside the visible
    // part would give a point that no click in the viewport can reach.
    QPoint rowCentre(int row) const
    {
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        return list->visualRect(index).center();
    }

    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rowCentre(row));
    }

    // Three pixels above the lower edge of the viewport. This is beside the rows only while they
    // leave the viewport partly empty, so use it with short lists.
    QPoint besideTheRows() const { return QPoint(5, list->viewport()->height() - 3); }

    bool command(int id) { return list->OnCommand(id); }

    // A failed check here leaves only this helper; the calling test is marked as failed but runs
    // on.
    void showsNoRowChosen() const
    {
        QCOMPARE(list->currentRow(), -1);
        QVERIFY(list->selectedRows().empty());
    }
};

QString nameBox(CWorkDlg &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("name"))->text();
}

} // namespace

// Each slot is one test with a document of its own, so the slots can run singly or in any order.
class TestWorkCommands : public QObject
{
    Q_OBJECT

private slots:
    void emptyProjectNeedsNewFirst()
    {
        CMessageRecorder messages;
        CWorkListFixture f({});

        for (int id : {cmd::ID_WORK_MODIFY, cmd::ID_WORK_DELETE})
            QVERIFY(f.command(id));
        QCOMPARE(messages.texts(), strings({"请先选择工作!", "请先选择工作!"}));
        QCOMPARE(messages.messages().front().caption, QStringLiteral("提示"));
        QVERIFY(!f.doc.IsModified());

        // Without a current row, insert appends, as the Insert key always did.
        f.command(cmd::ID_WORK_INSERT);
        QCOMPARE(f.list->currentRow(), 0);
        // New appends whatever the current row is: row 0 is current here, yet the new work becomes
        // row 1, which is the row read below.
        f.command(cmd::ID_WORK_NEW);

        QCOMPARE(f.list->rowCount(), 2);
        QStringList cells;
        for (int column = 0; column < CWorkListCtrl::ColumnCount; ++column)
            cells << f.list->cellText(1, column);
        // No analysis yet: the floats, which no file keeps, are not shown.
        QCOMPARE(cells,
                 strings({"新工作", "0", "", "", "0", "0", "0", "0", "否", "0", "0", "", "", "0"}));
        QVERIFY(f.doc.IsModified());
        // The list reports analysis as not handled, which leaves the command to another target;
        // the keyboard test shows it reaching the document's target.
        QVERIFY(!f.command(cmd::ID_WORK_ANALYSE));
    }

    void insertGoesBeforeTheCurrentRowAndEditsTheNewName()
    {
        CMessageRecorder messages;
        CWorkListFixture f({{"A", ""}, {"B", "A"}});
        // Stands for a result of an earlier analysis. It is written past the list, so the list has
        // to be refilled; after the insert A is row 1 and must still show 3.
        f.doc.m_works[0].m_nEarlyFinish = 3; // stays until the next analysis
        f.list->FillFromDocument();

        f.click(0);
        f.command(cmd::ID_WORK_INSERT);

        QCOMPARE(namesOf(f.doc), strings({"新工作", "A", "B"}));
        QCOMPARE(f.list->cellText(1, CWorkListCtrl::ColEarlyFinish), QStringLiteral("3"));
        // The new row is current, selected and its name open for typing.
        QCOMPARE(f.list->currentRow(), 0);
        QCOMPARE(f.list->selectedRows(), std::vector<int>{0});
        QVERIFY(f.list->isEditingCell());
        QVERIFY(messages.texts().isEmpty());
    }

    void deleteAsksAndRemovesNonAdjacentRows()
    {
        CMessageRecorder messages(QMessageBox::No);
        CWorkListFixture f({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}, {"F", ""}});
        f.click(1);
        // Ctrl adds row 4 to row 1, so B and E are chosen and the rows between them are not.
        f.click(4, Qt::ControlModifier);

        f.command(cmd::ID_WORK_DELETE);
        QCOMPARE(f.doc.m_works.size(), 6u);
        QVERIFY(!f.doc.IsModified());
        const CShownMessage &question = messages.messages().at(0);
        QCOMPARE(question.text, QStringLiteral("是否真的要删除此工作?"));
        QCOMPARE(question.caption, QStringLiteral("提示"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.icon, QMessageBox::Information);

        // The refusal left both rows selected, so the second command needs no new clicks.
        messages.setAnswer(QMessageBox::Yes);
        f.command(cmd::ID_WORK_DELETE);

        // Both rows must be taken by their old numbers. Once B at 1 is gone, E has moved from 4 to
        // 3 and F stands at 4; removing by the stale number would lose F and keep E.
        QCOMPARE(namesOf(f.doc), strings({"A", "C", "D", "F"}));
        QCOMPARE(f.list->rowCount(), 4);
        QVERIFY(f.doc.IsModified());
        f.showsNoRowChosen();
    }

    void modifyRenamesAndCarriesTheNewName()
    {
        CWorkListFixture f({{"A", ""}, {"B", "A"}, {"C", "B，A"}});
        f.click(1);

        // Has to come before the command, which returns only when the dialog has closed.
        onModal<CWorkDlg>([](CWorkDlg &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("name"))->setText(QStringLiteral("X"));
            dialog.findChild<QLineEdit *>(QStringLiteral("duration"))->setText(QStringLiteral("5"));
            press(dialog, QStringLiteral("确定"));
        });
        f.command(cmd::ID_WORK_MODIFY);

        QCOMPARE(namesOf(f.doc), strings({"A", "X", "C"}));
        // Renaming B to X rewrites the predecessors of C too, and the full-width comma in "B，A"
        // comes back as a plain one in "X,A".
        QCOMPARE(predecessorsOf(f.doc), strings({"", "A", "X,A"}));
        QCOMPARE(f.list->cellText(2, CWorkListCtrl::ColPredecessors), QStringLiteral("X,A"));
        QCOMPARE(f.list->cellText(1, CWorkListCtrl::ColDuration), QStringLiteral("5"));
        QVERIFY(f.doc.IsModified());
        // No row came or went, so the row stays current.
        QCOMPARE(f.list->currentRow(), 1);
    }

    void cancelOrRefusalLeaveDocumentAndSelection()
    {
        CMessageRecorder messages;
        CWorkListFixture f({{"A", ""}, {"B", "A"}, {"C", "B"}});
        f.doc.m_works[2].m_resources = {{"R1", "钢筋", "吨", 3.14159f, "材料", 1.0f}};
        f.doc.m_resourceLib = {{"R2", "木工", "工日", 80.0f, "人工", 1.0f}};
        f.click(1);
        f.click(2, Qt::ControlModifier); // row 2 is the current row
        // A copy, not a reference, so that a change to the work in the document shows in the
        // comparison at the end.
        const CGongZuo before = f.doc.m_works[2];

        onModal<CWorkDlg>([](CWorkDlg &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("name"))->setText(QStringLiteral("Y"));
            // Nested, because the picker opens from inside the work dialog: its steps must be
            // waiting before the button that opens it is pressed.
            onModal<CResourcePickDlg>([](CResourcePickDlg &picker) {
                picker.libraryList()->setCurrentItem(picker.libraryList()->topLevelItem(0));
                press(picker, QStringLiteral("《 "));
                press(picker, QStringLiteral("确定"));
            });
            press(dialog, QStringLiteral("设定资源"));
            // The accepted picker has changed the dialog's own list, one resource from the work
            // and one from the library. Cancelling the dialog must then keep this from the
            // document.
            QCOMPARE(dialog.edit().m_resources.size(), 2u);
            press(dialog, QStringLiteral("取消"));
        });
        f.command(cmd::ID_WORK_MODIFY);
        // Gathered in a flag and checked after the command: a failing QVERIFY inside the lambda
        // would return before the cancel button is pressed and leave the modal dialog open.
        bool keptOpen = false;
        onModal<CWorkDlg>([&](CWorkDlg &dialog) {
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("name"));
            auto *duration = dialog.findChild<QLineEdit *>(QStringLiteral("duration"));
            // Name and duration are both wrong here, and the messages below hold only the one
            // about the duplicate name: the name is judged first and one refusal gives one
            // message.
            name->setText(QStringLiteral("A"));
            duration->setText(QStringLiteral("-1"));
            press(dialog, QStringLiteral("确定"));
            // Refused: the dialog stays with what was typed, the focus in the name.
            keptOpen = dialog.isVisible() && name->text() == QStringLiteral("A") &&
                       duration->text() == QStringLiteral("-1") && dialog.focusWidget() == name;
            duration->setText(QStringLiteral("2"));
            // A comma separates names in the predecessors, so a name holding one could not be told
            // from two names.
            name->setText(QStringLiteral("X,Y"));
            press(dialog, QStringLiteral("确定"));
            keptOpen = keptOpen && dialog.isVisible() && dialog.focusWidget() == name;
            press(dialog, QStringLiteral("取消"));
        });
        f.command(cmd::ID_WORK_MODIFY);

        QVERIFY(keptOpen);
        QCOMPARE(messages.texts(), strings({"有重名情况,不能修改!", "工作名称不能含有逗号!"}));
        QVERIFY(f.doc.m_works[2] == before);
        QCOMPARE(predecessorsOf(f.doc), strings({"", "A", "B"}));
        QVERIFY(!f.doc.IsModified());
        QCOMPARE(f.list->currentRow(), 2);
        QCOMPARE(f.list->selectedRows(), (std::vector<int>{1, 2}));
    }

    // Far more rows than the window shows, so the row has to be scrolled to and its number still
    // has to lead to the right work. Names count from 0 as rows do: row 120 is W120.
    void modifyReachesTheWorkOfTheRowInALongList()
    {
        CWorkListFixture f({});
        for (int i = 0; i < 150; ++i)
            f.doc.m_works.append().m_strName = "W" + std::to_string(i);
        f.list->FillFromDocument();
        f.click(120);

        QString shown;
        onModal<CWorkDlg>([&](CWorkDlg &dialog) {
            shown = nameBox(dialog);
            press(dialog, QStringLiteral("取消"));
        });
        f.command(cmd::ID_WORK_MODIFY);

        QCOMPARE(shown, QStringLiteral("W120"));
    }

    void rightButtonMenuActsOnTheRowUnderThePointer()
    {
        CMessageRecorder messages;
        CWorkListFixture f({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}});
        f.click(1);
        const QPoint onRow3 = f.rowCentre(3);
        // The press alone already moves the current row from 1 to 3 and drops the old selection;
        // the context menu event is sent separately further down.
        QTest::mousePress(f.list->viewport(), Qt::RightButton, {}, onRow3);
        QTest::mouseRelease(f.list->viewport(), Qt::RightButton, {}, onRow3);
        QCOMPARE(f.list->currentRow(), 3);
        QCOMPARE(f.list->selectedRows(), std::vector<int>{3});

        QString edited;
        QSize itemSize;
        // The menu holds up sendEvent while it is open, so the steps inside it run from a timer
        // that fires in the menu's own event loop. QFAIL leaves only the lambda.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<CWorkPopupMenu *>(QApplication::activePopupWidget());
            if (!menu)
                QFAIL("the right-button menu did not open");
            const QList<QAction *> actions = menu->actions();
            itemSize = menu->actionGeometry(actions.at(3)).size();
            // Queued before the Return key, since that key triggers the entry and so opens the
            // dialog.
            onModal<CWorkDlg>([&](CWorkDlg &dialog) {
                edited = nameBox(dialog);
                press(dialog, QStringLiteral("取消"));
            });
            menu->setActiveAction(actions.at(3)); // "修改工作(&P)"
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent onRow(QContextMenuEvent::Mouse, onRow3,
                                f.list->viewport()->mapToGlobal(onRow3));
        QApplication::sendEvent(f.list->viewport(), &onRow);

        QCOMPARE(edited, QStringLiteral("D"));
        QCOMPARE(itemSize, QSize(130, 22));

        // A row among several selected keeps the selection and becomes current.
        f.click(0);
        f.click(2, Qt::ControlModifier);
        const QPoint onRow0 = f.rowCentre(0);
        QTest::mousePress(f.list->viewport(), Qt::RightButton, {}, onRow0);
        QCOMPARE(f.list->currentRow(), 0);
        QCOMPARE(f.list->selectedRows(), (std::vector<int>{0, 2}));

        QContextMenuEvent beside(QContextMenuEvent::Mouse, f.besideTheRows(),
                                 f.list->viewport()->mapToGlobal(f.besideTheRows()));
        // Rows 0 and 2 are still selected at this moment, yet the event asks for a work to be
        // chosen first: the place of the pointer decides, not the selection.
        QApplication::sendEvent(f.list->viewport(), &beside);
        QCOMPARE(messages.texts(), strings({"请先选择工作!"}));
    }

    void doubleClickModifiesTheRowUnderThePointer()
    {
        CMessageRecorder messages;
        CWorkListFixture f({{"A", ""}, {"B", ""}, {"C", ""}});
        QString edited;
        onModal<CWorkDlg>([&](CWorkDlg &dialog) {
            edited = nameBox(dialog);
            press(dialog, QStringLiteral("取消"));
        });
        f.click(2);
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {}, f.rowCentre(2));
        QCOMPARE(edited, QStringLiteral("C"));

        // No dialog steps are waiting here, as only the message may appear; the earlier selection
        // of row 2 does not count.
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {}, f.besideTheRows());
        QCOMPARE(messages.texts(), strings({"请先选择工作!"}));
    }

    void keyboardAnywhereInTheWindow()
    {
        // The keys come from the main window's command table.
        struct CAnalyseCounter : CCommandTarget
        {
            // Goes up by one for each analysis command and for no other id, so it also shows
            // whether F5 arrives exactly once.
            int analysed = 0;
            bool OnCommand(int id) override
            {
                analysed += id == cmd::ID_WORK_ANALYSE ? 1 : 0;
                return id == cmd::ID_WORK_ANALYSE;
            }
        } document;
        CMessageRecorder messages(QMessageBox::Yes);
        CKorimoDoc doc;
        addWorks(doc, {{"A", ""}, {"B", ""}});
        CMainFrame frame;
        CWorkListCtrl *list = &frame.GetWorkList();
        list->SetDocument(&doc);
        // Declared after the frame, so it is destroyed before the frame takes the list away.
        CWorkCommands commands(*list, doc);
        frame.setDocumentCommands(&document);
        frame.show();
        // Shortcuts of a window fire only while it is active, so the test waits for that before
        // sending keys.
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        const auto click = [list](int row) {
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        };

        click(1);
        QTest::keyClick(list, Qt::Key_Insert);
        QCOMPARE(namesOf(doc), strings({"A", "新工作", "B"}));
        // The new row is current and its name is being edited: Esc leaves it as it is.
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(list->isEditingCell());
        // Sent to the widget with the focus, the open cell editor; the list itself is not what is
        // being typed into.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The first new work is still current, so the second goes before it under the same name:
        // an insert does not refuse duplicates.
        QTest::keyClick(list, Qt::Key_Insert);
        QCOMPARE(namesOf(doc), strings({"A", "新工作", "新工作", "B"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        click(0);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(namesOf(doc), strings({"新工作", "新工作", "B"}));

        QString edited;
        onModal<CWorkDlg>([&](CWorkDlg &dialog) {
            edited = nameBox(dialog);
            press(dialog, QStringLiteral("取消"));
        });
        click(2);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(edited, QStringLiteral("B"));

        QApplication::setActiveWindow(&frame); // back from the dialog
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(list, Qt::Key_F5);
        QCOMPARE(document.analysed, 1);
        QCOMPARE(messages.texts(), strings({"是否真的要删除此工作?"}));
    }

    void flowWorksCopyTheSelectedRows()
    {
        CWorkListFixture f({{"A", ""}, {"B", "A"}, {"C", "B"}, {"D", ""}});
        f.doc.m_works[0].m_nDuration = 3;
        f.click(0);
        f.click(2, Qt::ControlModifier);

        f.command(cmd::ID_WORK_FLOW);

        // The copies stand together behind the last selected row, C, and before D, in the order of
        // their originals.
        QCOMPARE(namesOf(f.doc), strings({"A", "B", "C", "A-1", "C-1", "D"}));
        // A copy waits for its original and for the copies of the original's predecessors: A has
        // none, so A-1 gets "A", while C waits for B, so C-1 gets "C,B-1". B-1 is named although B
        // was not selected.
        QCOMPARE(predecessorsOf(f.doc), strings({"", "A", "B", "A", "C,B-1", ""}));
        QCOMPARE(f.list->cellText(3, CWorkListCtrl::ColDuration), QStringLiteral("3"));
        f.showsNoRowChosen();

        // Cleared so that the check below speaks of the second command alone. That one finds no
        // selection, because the first copying emptied it.
        f.doc.SetModifiedFlag(false);
        f.command(cmd::ID_WORK_FLOW); // nothing selected: nothing added, still modified
        QCOMPARE(f.doc.m_works.size(), 6u);
        QVERIFY(f.doc.IsModified());
    }
};

QTEST_MAIN(TestWorkCommands)
#include "tst_work_commands.moc"

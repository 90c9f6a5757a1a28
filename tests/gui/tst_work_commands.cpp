#include "gui/editing/resource_pick_dlg.h"
#include "gui/editing/work_commands.h"
#include "gui/editing/work_dlg.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/editing/work_popup_menu.h"
#include "gui/common/command_ids.h"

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
    CKorimoDoc doc;
    QWidget window;
    CWorkListCtrl *list = new CWorkListCtrl(&window);
    std::unique_ptr<CWorkCommands> commands;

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
    ~CWorkListFixture() { commands.reset(); }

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

    QPoint besideTheRows() const { return QPoint(5, list->viewport()->height() - 3); }

    bool command(int id) { return list->OnCommand(id); }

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

class TestWorkCommands : public QObject
{
    Q_OBJECT

private slots:
    void emptyProjectNeedsNewFirst()
    {
        CMessageRecorder messages;
        CWorkListFixture f({});

        for (int id : {cmd::ID_WORK_INSERT, cmd::ID_WORK_MODIFY, cmd::ID_WORK_DELETE})
            QVERIFY(f.command(id));
        QCOMPARE(messages.texts(), strings({"请先选择工作!", "请先选择工作!", "请先选择工作!"}));
        QCOMPARE(messages.messages().front().caption, QStringLiteral("提示"));
        QVERIFY(!f.doc.IsModified());

        f.command(cmd::ID_WORK_NEW);
        f.command(cmd::ID_WORK_NEW);

        QCOMPARE(f.list->rowCount(), 2);
        QStringList cells;
        for (int column = 0; column < CWorkListCtrl::ColumnCount; ++column)
            cells << f.list->cellText(1, column);
        // No analysis yet: the floats, which no file keeps, are not shown.
        QCOMPARE(cells, strings({"新工作", "0", "", "", "0", "0", "0", "0", "否", "0", "0", "", ""}));
        QVERIFY(f.doc.IsModified());
        QVERIFY(!f.command(cmd::ID_WORK_ANALYSE));
    }

    void insertGoesBeforeTheCurrentRowAndClearsIt()
    {
        CMessageRecorder messages;
        CWorkListFixture f({{"A", ""}, {"B", "A"}});
        f.doc.m_works[0].m_nEarlyFinish = 3; // stays until the next analysis
        f.list->FillFromDocument();

        f.click(0);
        f.command(cmd::ID_WORK_INSERT);

        QCOMPARE(namesOf(f.doc), strings({"新工作", "A", "B"}));
        QCOMPARE(f.list->cellText(1, CWorkListCtrl::ColEarlyFinish), QStringLiteral("3"));
        f.showsNoRowChosen();
        f.command(cmd::ID_WORK_INSERT);
        QCOMPARE(messages.texts(), strings({"请先选择工作!"}));
        QCOMPARE(f.doc.m_works.size(), 3u);
    }

    void deleteAsksAndRemovesNonAdjacentRows()
    {
        CMessageRecorder messages(QMessageBox::No);
        CWorkListFixture f({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}, {"F", ""}});
        f.click(1);
        f.click(4, Qt::ControlModifier);

        f.command(cmd::ID_WORK_DELETE);
        QCOMPARE(f.doc.m_works.size(), 6u);
        QVERIFY(!f.doc.IsModified());
        const CShownMessage &question = messages.messages().at(0);
        QCOMPARE(question.text, QStringLiteral("是否真的要删除此工作?"));
        QCOMPARE(question.caption, QStringLiteral("提示"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.icon, QMessageBox::Information);

        messages.setAnswer(QMessageBox::Yes);
        f.command(cmd::ID_WORK_DELETE);

        QCOMPARE(namesOf(f.doc), strings({"A", "C", "D", "F"}));
        QCOMPARE(f.list->rowCount(), 4);
        QVERIFY(f.doc.IsModified());
        f.showsNoRowChosen();
    }

    void modifyRenamesAndCarriesTheNewName()
    {
        CWorkListFixture f({{"A", ""}, {"B", "A"}, {"C", "B，A"}});
        f.click(1);

        onModal<CWorkDlg>([](CWorkDlg &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("name"))->setText(QStringLiteral("X"));
            dialog.findChild<QLineEdit *>(QStringLiteral("duration"))->setText(QStringLiteral("5"));
            press(dialog, QStringLiteral("确定"));
        });
        f.command(cmd::ID_WORK_MODIFY);

        QCOMPARE(namesOf(f.doc), strings({"A", "X", "C"}));
        QCOMPARE(predecessorsOf(f.doc), strings({"", "A", "X,A"}));
        QCOMPARE(f.list->cellText(2, CWorkListCtrl::ColPredecessors), QStringLiteral("X,A"));
        QCOMPARE(f.list->cellText(1, CWorkListCtrl::ColDuration), QStringLiteral("5"));
        QVERIFY(f.doc.IsModified());
        f.showsNoRowChosen();
    }

    void cancelOrRefusalLeaveDocumentAndSelection()
    {
        CMessageRecorder messages;
        CWorkListFixture f({{"A", ""}, {"B", "A"}, {"C", "B"}});
        f.doc.m_works[2].m_resources = {{"R1", "钢筋", "吨", 3.14159f, "材料", 1.0f}};
        f.doc.m_resourceLib = {{"R2", "木工", "工日", 80.0f, "人工", 1.0f}};
        f.click(1);
        f.click(2, Qt::ControlModifier); // row 2 is the current row
        const CGongZuo before = f.doc.m_works[2];

        onModal<CWorkDlg>([](CWorkDlg &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("name"))->setText(QStringLiteral("Y"));
            onModal<CResourcePickDlg>([](CResourcePickDlg &picker) {
                picker.libraryList()->setCurrentItem(picker.libraryList()->topLevelItem(0));
                press(picker, QStringLiteral("《 "));
                press(picker, QStringLiteral("确定"));
            });
            press(dialog, QStringLiteral("设定资源"));
            QCOMPARE(dialog.edit().m_resources.size(), 2u);
            press(dialog, QStringLiteral("取消"));
        });
        f.command(cmd::ID_WORK_MODIFY);
        onModal<CWorkDlg>([](CWorkDlg &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("name"))->setText(QStringLiteral("A"));
            dialog.findChild<QLineEdit *>(QStringLiteral("duration"))
                ->setText(QStringLiteral("-1"));
            press(dialog, QStringLiteral("确定"));
        });
        f.command(cmd::ID_WORK_MODIFY);

        QCOMPARE(messages.texts(), strings({"有重名情况,不能修改!"}));
        QVERIFY(f.doc.m_works[2] == before);
        QCOMPARE(predecessorsOf(f.doc), strings({"", "A", "B"}));
        QVERIFY(!f.doc.IsModified());
        QCOMPARE(f.list->currentRow(), 2);
        QCOMPARE(f.list->selectedRows(), (std::vector<int>{1, 2}));
    }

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

    void rightButtonMenuActsOnTheCurrentRow()
    {
        CMessageRecorder messages;
        CWorkListFixture f({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}});
        f.click(1);
        const QPoint onRow3 = f.rowCentre(3);
        QTest::mousePress(f.list->viewport(), Qt::RightButton, {}, onRow3);
        QTest::mouseRelease(f.list->viewport(), Qt::RightButton, {}, onRow3);
        QCOMPARE(f.list->currentRow(), 1);

        QString edited;
        QSize itemSize;
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<CWorkPopupMenu *>(QApplication::activePopupWidget());
            if (!menu)
                QFAIL("the right-button menu did not open");
            const QList<QAction *> actions = menu->actions();
            itemSize = menu->actionGeometry(actions.at(3)).size();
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

        QCOMPARE(edited, QStringLiteral("B"));
        QCOMPARE(itemSize, QSize(130, 22));

        QContextMenuEvent beside(QContextMenuEvent::Mouse, f.besideTheRows(),
                                 f.list->viewport()->mapToGlobal(f.besideTheRows()));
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

        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {}, f.besideTheRows());
        QCOMPARE(messages.texts(), strings({"请先选择工作!"}));
    }

    void keyboardAnywhereInTheWindow()
    {
        CMessageRecorder messages(QMessageBox::Yes);
        CWorkListFixture f({{"A", ""}, {"B", ""}});
        int analysed = 0;
        f.commands->installShortcuts(f.window, [&] { ++analysed; });
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));

        f.click(1);
        QTest::keyClick(f.list, Qt::Key_Insert);
        QCOMPARE(namesOf(f.doc), strings({"A", "新工作", "B"}));
        QTest::keyClick(f.list, Qt::Key_Insert); // no current row after the refill: appended
        QCOMPARE(namesOf(f.doc), strings({"A", "新工作", "B", "新工作"}));
        f.click(0);
        QTest::keyClick(f.list, Qt::Key_Delete);
        QCOMPARE(namesOf(f.doc), strings({"新工作", "B", "新工作"}));

        QString edited;
        onModal<CWorkDlg>([&](CWorkDlg &dialog) {
            edited = nameBox(dialog);
            press(dialog, QStringLiteral("取消"));
        });
        f.click(1);
        QTest::keyClick(f.list, Qt::Key_Return);
        QCOMPARE(edited, QStringLiteral("B"));

        QApplication::setActiveWindow(&f.window); // back from the dialog
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QTest::keyClick(f.list, Qt::Key_F5);
        QCOMPARE(analysed, 1);
        QCOMPARE(messages.texts(), strings({"是否真的要删除此工作?"}));
    }

    void flowWorksCopyTheSelectedRows()
    {
        CWorkListFixture f({{"A", ""}, {"B", "A"}, {"C", "B"}, {"D", ""}});
        f.doc.m_works[0].m_nDuration = 3;
        f.click(0);
        f.click(2, Qt::ControlModifier);

        f.command(cmd::ID_WORK_FLOW);

        QCOMPARE(namesOf(f.doc), strings({"A", "B", "C", "A-1", "C-1", "D"}));
        QCOMPARE(predecessorsOf(f.doc), strings({"", "A", "B", "A", "C,B-1", ""}));
        QCOMPARE(f.list->cellText(3, CWorkListCtrl::ColDuration), QStringLiteral("3"));
        f.showsNoRowChosen();

        f.doc.SetModifiedFlag(false);
        f.command(cmd::ID_WORK_FLOW); // nothing selected: nothing added, still modified
        QCOMPARE(f.doc.m_works.size(), 6u);
        QVERIFY(f.doc.IsModified());
    }
};

QTEST_MAIN(TestWorkCommands)
#include "tst_work_commands.moc"

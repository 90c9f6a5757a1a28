/*
 * Checks the main window's menus, tool bar, dock bar and status bar, and how commands travel from
 * them to their owners. Four recording targets take the place of the view, the document, the
 * application and the work commands; each accepts a fixed set of ids and notes the order in which
 * they arrive. A triggered action or key goes through the frame to the target that owns the id,
 * with work commands passing through the work list. Every test gets a new shown frame and new
 * targets, so records and bar states do not carry over.
 */
#include "gui/common/command_ids.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/shell/control_bar.h"
#include "gui/shell/icon_menu_style.h"
#include "gui/shell/main_frame.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <map>
#include <set>
#include <vector>

using namespace korimo;

using korimo::CMainFrame;
namespace cmd = korimo::cmd;

namespace {

// Takes the commands it is given and records them.
class CRecordingTarget : public korimo::CCommandTarget
{
public:
    explicit CRecordingTarget(std::set<int> owned) : m_owned(std::move(owned)) {}
    // The result tells the caller whether the id was taken. Refusing foreign ids matters, since a
    // target that took everything would hide a command sent to the wrong owner.
    bool OnCommand(int id) override
    {
        if (!m_owned.contains(id))
            return false;
        ids.push_back(id);
        return true;
    }
    // Accepted ids in order of arrival, repeats included, so that tests can compare whole
    // sequences.
    std::vector<int> ids;

private:
    std::set<int> m_owned;
};

// Lists hidden entries as well, since QMenu::actions() returns them; callers that care about
// visibility have to filter for themselves.
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuBarHasEveryItemInOrder();
    void toolBarHasNineteenButtonsInSixGroups();
    void everyCommandReachesItsOwner();
    void unownedCommandsAreDisabled();
    void workListItemFollowsTheBar();
    void workBarDocksLeftOrRightAt200Pixels();
    void statusBarShowsReadyAndKeyPanes();
    void menuItemsHaveFixedHeights();
    void recentFilesReplaceThePlaceholder();

private:
    // Made anew by init and deleted by cleanup for each test; the frame gets the targets as plain
    // pointers.
    CMainFrame *m_frame = nullptr;
    CRecordingTarget *m_view = nullptr;
    CRecordingTarget *m_document = nullptr;
    CRecordingTarget *m_app = nullptr;
    CRecordingTarget *m_workCommands = nullptr;
};

void TestMainWindow::init()
{
    using namespace cmd;
    m_view = new CRecordingTarget({ID_VIEW_DOUBLE_CODE, ID_VIEW_SINGLE_CODE, ID_VIEW_GANTT,
                                   ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_DISPLAY_SETTINGS,
                                   ID_PROJECT_PROPERTIES, ID_REST_DAYS, ID_SAVE_PICTURE,
                                   ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP});
    m_document =
        new CRecordingTarget({ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_WORK_ANALYSE, ID_RESOURCE_TYPES});
    // Two recent-file ids are accepted, so that the second entry can be triggered as well as the
    // first.
    m_app = new CRecordingTarget({ID_FILE_NEW, ID_FILE_OPEN, ID_HELP_CONTENTS, ID_APP_ABOUT,
                                  ID_APP_EXIT, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 1});
    // ID_WORK_MOVE is given to none of the four targets; unownedCommandsAreDisabled depends on
    // that.
    m_workCommands = new CRecordingTarget(
        {ID_WORK_NEW, ID_WORK_INSERT, ID_WORK_DELETE, ID_WORK_MODIFY, ID_WORK_FLOW});
    m_frame = new CMainFrame;
    // A plain widget fills the view's place on screen, while the commands meant for the view go to
    // m_view.
    m_frame->setView(new QWidget, m_view);
    m_frame->setDocumentCommands(m_document);
    m_frame->setApplicationCommands(m_app);
    // Work commands are attached to the work list and not to the frame, so they reach their target
    // by way of the list.
    m_frame->GetWorkList().setWorkCommands(m_workCommands);
    m_frame->resize(900, 600);
    m_frame->show();
    // Key clicks, docking widths and menu positions need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

void TestMainWindow::cleanup()
{
    // The frame goes first because it still points to the targets; deleting them earlier would
    // leave it with dangling pointers while it is torn down.
    delete m_frame;
    delete m_view;
    delete m_document;
    delete m_app;
    delete m_workCommands;
}

void TestMainWindow::menuBarHasEveryItemInOrder()
{
    // Texts are compared exactly, including the ampersand of the mnemonic, the tab before the key
    // name and any trailing space. A "-" stands for a separator, as menuTexts writes it.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {QStringLiteral("网络图(&F)"),
         {QStringLiteral("新建(&N)\tCtrl+N"),
          QStringLiteral("打开(&O)...\tCtrl+O"),
          QStringLiteral("保存(&S)\tCtrl+S"),
          QStringLiteral("另存为(&A)..."),
          QStringLiteral("-"),
          QStringLiteral("工程属性"),
          QStringLiteral("-"),
          QStringLiteral("导入..."),
          QStringLiteral("导出..."),
          QStringLiteral("-"),
          QStringLiteral("保存为图片"),
          QStringLiteral("-"),
          QStringLiteral("打印(&P)...\tCtrl+P"),
          QStringLiteral("打印预览(&V)"),
          QStringLiteral("打印设置(&R)..."),
          QStringLiteral("页面设置(&U)..."),
          QStringLiteral("-"),
          QStringLiteral("最近文件"),
          QStringLiteral("-"),
          QStringLiteral("退出(&X)")}},
        {QStringLiteral("工作(&E)"),
         {QStringLiteral("撤销\tCtrl+Z"), QStringLiteral("重做\tCtrl+Y"), QStringLiteral("-"),
          QStringLiteral("新增工作(&U)"), QStringLiteral("插入工作(&T)\tIns"),
          QStringLiteral("删除工作(&C)\tDel"), QStringLiteral("修改工作(&P)\tEnter"),
          QStringLiteral("-"), QStringLiteral("复制\tCtrl+C"), QStringLiteral("剪切\tCtrl+X"),
          QStringLiteral("粘贴\tCtrl+V"), QStringLiteral("-"), QStringLiteral("生成流水工作 "),
          QStringLiteral("-"), QStringLiteral("分析工作\tF5"), QStringLiteral("-"),
          QStringLiteral("进度检查...")}},
        {QStringLiteral("显示(&V)"),
         {QStringLiteral("双代号网络图"), QStringLiteral("单代号图"), QStringLiteral("横道图"),
          QStringLiteral("-"), QStringLiteral("放大"), QStringLiteral("缩小"),
          QStringLiteral("适合页宽"), QStringLiteral("适合页面"), QStringLiteral("-"),
          QStringLiteral("显示设置"), QStringLiteral("显示全部紧前关系")}},
        {QStringLiteral("系统(&S)"),
         {QStringLiteral("资源类型管理"), QStringLiteral("休息日设定")}},
        {QStringLiteral("查看(&C)"),
         {QStringLiteral("工具栏(&T)"), QStringLiteral("状态栏(&S)"),
          QStringLiteral("工作列表(&W)")}},
        {QStringLiteral("帮助(&H)"),
         {QStringLiteral("帮助内容"), QStringLiteral("关于 Korimo(&A)...")}},
    };
    const QList<QAction *> titles = m_frame->menuBar()->actions();
    // Checked before the loop, which uses the same index for both lists and would otherwise run
    // past the shorter one.
    QCOMPARE(titles.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(titles[qsizetype(i)]->text(), expected[i].first);
        QCOMPARE(menuTexts(titles[qsizetype(i)]->menu()), expected[i].second);
    }
    // The key name after the tab in a menu text is only a label to Qt, so the shortcuts that
    // really work are checked separately.
    QCOMPARE(m_frame->action(cmd::ID_FILE_NEW)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(m_frame->action(cmd::ID_FILE_OPEN)->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(m_frame->action(cmd::ID_FILE_SAVE)->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(m_frame->action(cmd::ID_FILE_PRINT)->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+P")));
    // Every key of the work commands comes from the one table.
    QCOMPARE(m_frame->action(cmd::ID_EDIT_UNDO)->shortcut(), QKeySequence(QKeySequence::Undo));
    // Redo has two keys; the first is the one that its menu text names.
    QCOMPARE(m_frame->action(cmd::ID_EDIT_REDO)->shortcuts(),
             (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                  QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    QCOMPARE(m_frame->action(cmd::ID_WORK_INSERT)->shortcut(), QKeySequence(Qt::Key_Insert));
    QCOMPARE(m_frame->action(cmd::ID_WORK_DELETE)->shortcut(), QKeySequence(Qt::Key_Delete));
    // Qt tells the main Return key from the Enter key of the keypad, so both have to be listed.
    QCOMPARE(m_frame->action(cmd::ID_WORK_MODIFY)->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}));
    QCOMPARE(m_frame->action(cmd::ID_WORK_ANALYSE)->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(m_frame->action(cmd::ID_EDIT_PASTE)->shortcut(), QKeySequence(QKeySequence::Paste));
    QCOMPARE(m_frame->action(cmd::ID_FILE_SAVE_AS)->statusTip(),
             QStringLiteral("将活动文档以一个新文件名保存"));
    QCOMPARE(m_frame->action(cmd::ID_VIEW_TOOLBAR)->statusTip(),
             QStringLiteral("显示或隐藏工具栏"));
}

void TestMainWindow::toolBarHasNineteenButtonsInSixGroups()
{
    using namespace cmd;
    // 0 marks a separator; each button with its tooltip and status prompt.
    const std::vector<std::tuple<int, QString, QString>> expected = {
        {ID_FILE_NEW, QStringLiteral("新建"), QStringLiteral("建立新文档")},
        {ID_FILE_OPEN, QStringLiteral("打开"), QStringLiteral("打开一个现有文档")},
        {ID_FILE_SAVE, QStringLiteral("保存"), QStringLiteral("保存活动文档")},
        {ID_EDIT_UNDO, QStringLiteral("撤销"), QStringLiteral("撤销上一步修改")},
        {ID_EDIT_REDO, QStringLiteral("重做"), QStringLiteral("重做撤销的修改")},
        {0, {}, {}},
        {ID_VIEW_ZOOM_IN, {}, {}},
        {ID_VIEW_ZOOM_OUT, {}, {}},
        {0, {}, {}},
        {ID_WORK_NEW, QStringLiteral("增加工作"), QStringLiteral("增加一个工作")},
        {ID_WORK_INSERT, QStringLiteral("插入工作"),
         QStringLiteral("在当前选择的工作前插入一个工作")},
        {ID_WORK_DELETE, QStringLiteral("删除工作"), QStringLiteral("删除当前选择的工作")},
        {ID_WORK_MODIFY, QStringLiteral("修改工作"), QStringLiteral("修改当前工作属性")},
        {ID_WORK_FLOW, QStringLiteral("生成流水"), QStringLiteral("生成流水工作")},
        {0, {}, {}},
        {ID_WORK_MOVE, {}, {}},
        {ID_WORK_ANALYSE, QStringLiteral("分析工作"),
         QStringLiteral("分析所有的工作,以显示网络图")},
        {0, {}, {}},
        {ID_VIEW_DOUBLE_CODE, QStringLiteral("双代号图"), QStringLiteral("显示双代号图")},
        {ID_VIEW_SINGLE_CODE, {}, {}},
        {ID_VIEW_GANTT, QStringLiteral("横道图"), QStringLiteral("显示横道图")},
        {ID_FILE_PRINT_PREVIEW, QStringLiteral("打印预览"), QStringLiteral("显示整页")},
        {ID_FILE_PRINT, QStringLiteral("打印"), QStringLiteral("打印活动文档")},
        {0, {}, {}},
        {ID_APP_ABOUT, QStringLiteral("关于"), {}},
        {ID_APP_EXIT, QStringLiteral("退出"), QStringLiteral("退出应用程序；提示保存文档")},
    };
    const QList<QAction *> buttons = m_frame->toolBar().actions();
    // Separators are actions too: the table's 21 buttons and 5 separators make 26 entries.
    QCOMPARE(buttons.size(), qsizetype(expected.size()));
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const auto &[id, tip, prompt] = expected[std::size_t(i)];
        // Separators carry no command, so the checks on id, icon and texts are skipped for them.
        if (id == 0) {
            QVERIFY2(buttons[i]->isSeparator(), qPrintable(QString::number(i)));
            continue;
        }
        // Each tool bar action carries its command id as data, which ties the button to the
        // command whatever its text is.
        QCOMPARE(buttons[i]->data().toInt(), id);
        QVERIFY(!buttons[i]->icon().isNull());
        // Compared even when the table leaves it empty: such a button must have no status prompt.
        QCOMPARE(buttons[i]->statusTip(), prompt);
        // An empty entry means that the tooltip is not checked, because Qt then makes one up from
        // the action's text.
        if (!tip.isEmpty())
            QCOMPARE(buttons[i]->toolTip(), tip);
    }
    QCOMPARE(m_frame->toolBar().iconSize(), QSize(16, 16));
}

void TestMainWindow::everyCommandReachesItsOwner()
{
    using namespace cmd;
    // The order within each list matters: ids are triggered in this order and must be recorded in
    // the same order.
    const std::vector<std::pair<CRecordingTarget *, std::vector<int>>> owners = {
        {m_view,
         {ID_VIEW_DOUBLE_CODE, ID_VIEW_SINGLE_CODE, ID_VIEW_GANTT, ID_VIEW_ZOOM_IN,
          ID_VIEW_ZOOM_OUT, ID_DISPLAY_SETTINGS, ID_PROJECT_PROPERTIES, ID_REST_DAYS,
          ID_SAVE_PICTURE, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP}},
        {m_document, {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_WORK_ANALYSE, ID_RESOURCE_TYPES}},
        {m_app, {ID_FILE_NEW, ID_FILE_OPEN, ID_HELP_CONTENTS, ID_APP_ABOUT, ID_APP_EXIT}},
        {m_workCommands,
         {ID_WORK_NEW, ID_WORK_INSERT, ID_WORK_DELETE, ID_WORK_MODIFY, ID_WORK_FLOW}},
    };
    for (const auto &[target, ids] : owners) {
        for (int id : ids) {
            QAction *action = m_frame->action(id);
            QVERIFY2(action, qPrintable(QString::number(id)));
            // A disabled action ignores trigger(), so this check names the id at fault before the
            // comparison below could fail.
            QVERIFY2(action->isEnabled(), qPrintable(QString::number(id)));
            action->trigger();
        }
        // Comparing the whole list also catches a command that arrives twice, not just one that is
        // missing.
        QCOMPARE(target->ids, ids);
    }
    // The frame's own: the bars.
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_WORKLIST})
        QVERIFY(m_frame->routeCommand(id));
    // The bars start out visible, so one routed command for each has hidden all three.
    QVERIFY(m_frame->toolBar().isHidden());
    QVERIFY(m_frame->statusBar()->isHidden());
    QVERIFY(m_frame->workBar().isHidden());
    // Keys reach the same handlers as the menus.
    QTest::keyClick(m_frame, Qt::Key_N, Qt::ControlModifier);
    // Ctrl+N was already recorded through the menu action, so only the newest entry is looked at.
    QCOMPARE(m_app->ids.back(), ID_FILE_NEW);
    QTest::keyClick(m_frame, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_document->ids.back(), ID_FILE_SAVE);
}

void TestMainWindow::unownedCommandsAreDisabled()
{
    // The work list passes on exactly the commands the table gives its owner.
    for (const CCommandSpec &entry : CommandSpecs())
        QCOMPARE(cmd::IsWorkListCommand(entry.id), entry.owner == CCommandOwner::Works);

    // The enabled states are brought up to date on request, so this has to come before they are
    // read.
    m_frame->updateCommandStates();
    QVERIFY(!m_frame->action(cmd::ID_WORK_MOVE)->isEnabled());
    // With no owner the route ends without a taker and reports false, in line with the grayed
    // action.
    QVERIFY(!m_frame->routeCommand(cmd::ID_WORK_MOVE));
    // The application target would accept this id; it is gray because no recent files have been
    // set.
    QVERIFY(!m_frame->action(cmd::ID_FILE_MRU_FILE1)->isEnabled());

    // Without owners, the commands they would handle are grayed.
    m_frame->setView(new QWidget, nullptr);
    // The work list holds its own target, so taking away the view's target is not enough to gray
    // the work commands.
    m_frame->GetWorkList().setWorkCommands(nullptr);
    m_frame->updateCommandStates();
    QVERIFY(!m_frame->action(cmd::ID_VIEW_ZOOM_IN)->isEnabled());
    QVERIFY(!m_frame->action(cmd::ID_WORK_NEW)->isEnabled());
    // The document target is still attached: only commands that lost their owner are grayed.
    QVERIFY(m_frame->action(cmd::ID_FILE_SAVE)->isEnabled());
}

void TestMainWindow::workListItemFollowsTheBar()
{
    QAction *item = m_frame->action(cmd::ID_VIEW_WORKLIST);
    QVERIFY(item->isCheckable());
    QVERIFY(item->isChecked());
    item->trigger();
    // The check mark may follow the bar only after the event loop has run, so this waits; the bar
    // itself is checked directly.
    QTRY_VERIFY(!item->isChecked());
    QVERIFY(m_frame->workBar().isHidden());
    item->trigger();
    QTRY_VERIFY(item->isChecked());
    QVERIFY(m_frame->workBar().isVisible());

    // Closing the bar by its own cross clears the check mark.
    QWidget *cross = m_frame->workBar().closeButton();
    QVERIFY(cross);
    QCOMPARE(cross->size(), QSize(11, 11));
    // This click does not pass through the menu command, so the mark can clear only if it follows
    // the bar's visibility and not the command.
    QTest::mouseClick(cross, Qt::LeftButton);
    QVERIFY(m_frame->workBar().isHidden());
    QTRY_VERIFY(!item->isChecked());
}

void TestMainWindow::workBarDocksLeftOrRightAt200Pixels()
{
    korimo::CControlBarEx &bar = m_frame->workBar();
    QCOMPARE(bar.windowTitle(), QStringLiteral("工作管理"));
    QCOMPARE(m_frame->dockWidgetArea(&bar), Qt::LeftDockWidgetArea);
    // Compared as a whole, so adding or losing an allowed side fails here.
    QCOMPARE(bar.allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    QVERIFY(!bar.isAreaAllowed(Qt::TopDockWidgetArea));
    QVERIFY(!bar.isAreaAllowed(Qt::BottomDockWidgetArea));
    QVERIFY(bar.features() & QDockWidget::DockWidgetFloatable);
    // The dock layout settles after the window is shown, so the width is awaited rather than read
    // once.
    QTRY_COMPARE(bar.width(), 200);
    QCOMPARE(bar.minimumSize(), QSize(33, 32));
    // The same object that GetWorkList() returns, not a second list.
    QCOMPARE(bar.widget(), &m_frame->GetWorkList());

    bar.setFloating(true);
    // A floating bar needs 4 pixels more in width than a docked one, 37 against 33; the height
    // stays the same. Docking again must bring the smaller size back.
    QCOMPARE(bar.minimumSize(), QSize(37, 32));
    bar.setFloating(false);
    QCOMPARE(bar.minimumSize(), QSize(33, 32));
}

void TestMainWindow::statusBarShowsReadyAndKeyPanes()
{
    const QList<QLabel *> labels = m_frame->statusBar()->findChildren<QLabel *>();
    QStringList texts;
    for (const QLabel *label : labels)
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("就绪")));

    // States are set by hand so that the result does not depend on the real keyboard. Panes 0 and
    // 2 are on and pane 1 is off, which would show panes that were swapped or all lit together.
    m_frame->setKeyStates(true, false, true);
    QVERIFY(m_frame->keyStateShown(0));
    QVERIFY(!m_frame->keyStateShown(1));
    QVERIFY(m_frame->keyStateShown(2));
    // The earlier texts are dropped, because labels change their text when the states change.
    texts.clear();
    for (const QLabel *label : m_frame->statusBar()->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("大写")));
    // A key that is off leaves no text behind, rather than a grayed one that would still be found
    // here.
    QVERIFY(!texts.contains(QStringLiteral("数字")));
    QVERIFY(texts.contains(QStringLiteral("滚动")));
}

void TestMainWindow::menuItemsHaveFixedHeights()
{
    QMenu *fileMenu = m_frame->menuBar()->actions().constFirst()->menu();
    // popup() returns at once, where exec() would block the test. The menu has to be shown because
    // item positions are worked out for display.
    fileMenu->popup(m_frame->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(fileMenu->isVisible());
    for (QAction *action : fileMenu->actions()) {
        // Hidden entries take up no row, so they have no height to check.
        if (!action->isVisible())
            continue;
        // The expected heights come from the style's own constants, so changing them there needs
        // no change here.
        const int expected = action->isSeparator() ? korimo::CIconMenuStyle::kSeparatorHeight
                                                   : korimo::CIconMenuStyle::kItemHeight;
        QCOMPARE(fileMenu->actionGeometry(action).height(), expected);
    }
    fileMenu->close();
}

void TestMainWindow::recentFilesReplaceThePlaceholder()
{
    QMenu *fileMenu = m_frame->menuBar()->actions().constFirst()->menu();
    // The paths need not exist: the frame is only asked to list them, and opening is left to the
    // application target.
    m_frame->setRecentFiles({QStringLiteral("/p/a.dat"), QStringLiteral("/p/b.dat")});
    QStringList visible;
    for (const QAction *action : fileMenu->actions()) {
        // Entries may stay in the menu while hidden, so only what the user can see is collected.
        if (action->isVisible() && !action->isSeparator())
            visible << action->text();
    }
    QVERIFY(!visible.contains(QStringLiteral("最近文件")));
    // The number is the entry's place in the list, and the ampersand makes it the key to press in
    // the open menu.
    QVERIFY(visible.contains(QStringLiteral("&1 /p/a.dat")));
    // The second file must follow directly after the first. The first is known to be present from
    // the check above, so its index is not -1.
    QCOMPARE(visible.indexOf(QStringLiteral("&2 /p/b.dat")),
             visible.indexOf(QStringLiteral("&1 /p/a.dat")) + 1);
    QCOMPARE(m_frame->action(cmd::ID_FILE_MRU_FILE1 + 1)->statusTip(),
             QStringLiteral("打开该文档"));

    m_frame->action(cmd::ID_FILE_MRU_FILE1 + 1)->trigger();
    // Exactly one command arrived, and it carries the id of the second entry, so the application
    // can tell which file was picked.
    QCOMPARE(m_app->ids, std::vector<int>{cmd::ID_FILE_MRU_FILE1 + 1});

    m_frame->setRecentFiles({});
    // With an empty list the first entry stays visible but cannot be chosen.
    QVERIFY(m_frame->action(cmd::ID_FILE_MRU_FILE1)->isVisible());
    QVERIFY(!m_frame->action(cmd::ID_FILE_MRU_FILE1)->isEnabled());
}

// Runs init and cleanup around every test slot and supplies main() with a QApplication, which the
// widgets here need.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

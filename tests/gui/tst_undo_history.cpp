/*
 * Drives the whole editor through key presses and checks what they do to the document and to its
 * undo steps. A test writes a small project, starts the application on it and then sends keys to
 * whatever widget has the focus, so an open cell editor gets them before the table does. Results
 * are read from the document, the table's cells, the actions' texts and the collected messages.
 * The helpers can fail without stopping the test that called them, so a test asks whether it has
 * failed before it uses the application.
 */
#include "core/model/korimo_doc.h"
#include "core/storage/project_io.h"
#include "gui/common/command_ids.h"
#include "gui/common/document_history.h"
#include "gui/common/message_box.h"
#include "gui/editing/work_commands.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/shell/document_manager.h"
#include "gui/shell/korimo_app.h"
#include "gui/shell/main_frame.h"
#include "support/editor_start_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace korimo;

namespace {

std::vector<std::string> namesOf(const CKorimoDoc &doc)
{
    std::vector<std::string> names;
    for (const CGongZuo &work : doc.m_works)
        names.push_back(work.m_strName);
    return names;
}

using Names = std::vector<std::string>;

} // namespace

// The editor as a user drives it: keys on the main window, the undo history, the
// clipboard and the work table.
class TestUndoHistory : public QObject, private CEditorStartFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ctrlZAfterOpenDoesNothing();
    void undoToTheSavedStateClearsTheModifiedMark();
    void pasteFromSpreadsheetTextIsOneStep();
    void copiedWorksPasteWithFreeNamesAndTheirLinks();
    void typingTenWorksWithoutAMouseAndAnalysing();
    void refusedCellEditOpensAgainWithWhatWasTyped();
    void aDelayTypedInTheTableIsOneStep();

private:
    void writeProject(const char *name,
                      std::initializer_list<std::pair<const char *, const char *>> works);
    // Starts the editor on a project file, shown and active.
    void start(const char *name);
    void key(int key, Qt::KeyboardModifiers modifiers = {});
    void type(const QString &text);

    std::unique_ptr<CKorimoApp> m_app;
    // Keys pressed since init, one for each key call and one for each character typed; the
    // ten-works test checks the total.
    int m_nKeys = 0;
};

void TestUndoHistory::init()
{
    QVERIFY(setUpEditorStart(QMessageBox::Yes));
    m_nKeys = 0;
}

void TestUndoHistory::cleanup()
{
    m_app.reset();
    tearDownEditorStart();
}

// Writes a project whose works take 2, 3, 4 and so on in the order given, so A lasts 2 and B 3
// where a test expects those numbers. The resource library is saved beside it. A failed save
// returns only from here; the caller finds out through currentTestFailed.
void TestUndoHistory::writeProject(
    const char *name, std::initializer_list<std::pair<const char *, const char *>> works)
{
    CKorimoDoc doc;
    doc.DeleteContents(45000.0);
    int duration = 2;
    for (const auto &[work, predecessors] : works) {
        CGongZuo &added = doc.m_works.append();
        added.m_strName = work;
        added.m_strPredecessors = predecessors;
        added.m_nDuration = duration++;
    }
    QVERIFY(ProjectIo::save(doc, pathOf(name).toStdString(), pathOf("ziyuan.dat").toStdString()));
}

void TestUndoHistory::start(const char *name)
{
    m_app = std::make_unique<CKorimoApp>();
    QVERIFY(m_app->InitInstance({pathOf(name)}, false));
    // Any question for a file name is answered with saved.dat, so no file dialog waits for a user.
    m_app->documentManager().setFileChooser(
        [this](bool, const QString &) { return pathOf("saved.dat"); });
    CMainFrame &frame = m_app->mainFrame();
    frame.show();
    // Keys go to the widget with the focus, and there is one only once the window is active, so
    // the focus is set after that wait.
    QApplication::setActiveWindow(&frame);
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    frame.GetWorkList().setFocus();
}

void TestUndoHistory::key(int key, Qt::KeyboardModifiers modifiers)
{
    ++m_nKeys;
    // The focus widget is looked up on each call, because the key before may have opened or closed
    // a cell editor.
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    // Enter commits through a queued call, as the user's next key would find it done.
    QCoreApplication::processEvents();
}

void TestUndoHistory::type(const QString &text)
{
    // One key per character. All of the text goes to the widget focused at the call, so text that
    // itself opens an editor should be a single character.
    m_nKeys += static_cast<int>(text.size());
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void TestUndoHistory::ctrlZAfterOpenDoesNothing()
{
    writeProject("a.dat", {{"A", ""}, {"B", "A"}});
    start("a.dat");
    if (QTest::currentTestFailed())
        return;
    CKorimoDoc &doc = m_app->document();
    QAction *undo = m_app->mainFrame().action(cmd::ID_EDIT_UNDO);
    m_app->mainFrame().updateCommandStates();
    // Loading must not count as a step, or the first Ctrl+Z would take the opened works away.
    QVERIFY(!undo->isEnabled());

    // Sent although the action is disabled: the keys themselves must do nothing either, and twice
    // shows that the first one left nothing to undo.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);

    QCOMPARE(namesOf(doc), (Names{"A", "B"}));
    QVERIFY(!doc.IsModified());
    QVERIFY(!m_app->mainFrame().isWindowModified());
    QCOMPARE(m_app->mainFrame().GetWorkList().rowCount(), 2);
    QVERIFY(m_messages.empty());
}

void TestUndoHistory::undoToTheSavedStateClearsTheModifiedMark()
{
    writeProject("a.dat", {{"A", ""}});
    start("a.dat");
    if (QTest::currentTestFailed())
        return;
    CKorimoDoc &doc = m_app->document();
    CMainFrame &frame = m_app->mainFrame();
    QCOMPARE(frame.windowTitle(), QStringLiteral("a.dat[*] - Velmora网络图"));

    QVERIFY(frame.routeCommand(cmd::ID_WORK_NEW));
    key(Qt::Key_Escape); // leaves the new name as it is
    QVERIFY(doc.IsModified());
    QVERIFY(frame.isWindowModified());
    frame.updateCommandStates();
    QCOMPARE(frame.action(cmd::ID_EDIT_UNDO)->text(), QStringLiteral("撤销 新增工作\tCtrl+Z"));

    QVERIFY(m_app->documentManager().OnFileSave());
    QVERIFY(!doc.IsModified());
    QVERIFY(!frame.isWindowModified());

    QVERIFY(frame.routeCommand(cmd::ID_WORK_NEW));
    // Closes the name editor, so that Ctrl+Z reaches the history and not the editor's own text
    // undo.
    key(Qt::Key_Escape);
    QCOMPARE(doc.m_works.size(), 3u);
    QVERIFY(frame.isWindowModified());

    // The saved mark belongs to a point in the history, not to the last direction taken: from
    // three works one undo reaches the saved two, a second goes past it to one, and redo comes
    // back to two. Each crossing changes the modified state.
    key(Qt::Key_Z, Qt::ControlModifier); // back to the saved state
    QCOMPARE(doc.m_works.size(), 2u);
    QVERIFY(!doc.IsModified());
    QVERIFY(!frame.isWindowModified());
    key(Qt::Key_Z, Qt::ControlModifier); // before the save: modified again
    QCOMPARE(doc.m_works.size(), 1u);
    QVERIFY(doc.IsModified());
    QVERIFY(frame.isWindowModified());
    key(Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!doc.IsModified());
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // the other redo key
    QCOMPARE(doc.m_works.size(), 3u);
    QVERIFY(doc.IsModified());
    frame.updateCommandStates();
    QCOMPARE(frame.action(cmd::ID_EDIT_REDO)->text(), QStringLiteral("重做\tCtrl+Y"));
    QVERIFY(!frame.action(cmd::ID_EDIT_REDO)->isEnabled());
}

void TestUndoHistory::pasteFromSpreadsheetTextIsOneStep()
{
    writeProject("a.dat", {{"A", ""}});
    start("a.dat");
    if (QTest::currentTestFailed())
        return;
    CKorimoDoc &doc = m_app->document();

    QApplication::clipboard()->setText(QStringLiteral("挖土\tx\n"));
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_messages[0].text, QStringLiteral("第1行“持续时间”列: “x”不是整数"));
    QCOMPARE(namesOf(doc), Names{"A"});

    // What a spreadsheet copies: no header, Windows line ends, only two columns here.
    QApplication::clipboard()->setText(
        QStringLiteral("挖土\t3\r\n垫层\t2\t挖土\r\nA\t1\t垫层\t2\r\n"));
    key(Qt::Key_V, Qt::ControlModifier);
    // The pasted A meets the A already there and becomes A(2); its predecessor is kept, since that
    // work came in under its own name.
    QCOMPARE(namesOf(doc), (Names{"A", "挖土", "垫层", "A(2)"}));
    QCOMPARE(doc.m_works[3].m_strPredecessors, std::string("垫层"));
    QCOMPARE(doc.m_works[3].m_nDelay, 2);
    QCOMPARE(m_app->mainFrame().GetWorkList().rowCount(), 4);

    key(Qt::Key_Z, Qt::ControlModifier);
    // Three works go with one undo, and the document is unmodified again, so the refused paste
    // left no step either.
    QCOMPARE(namesOf(doc), Names{"A"});
    QVERIFY(!doc.IsModified());
}

void TestUndoHistory::copiedWorksPasteWithFreeNamesAndTheirLinks()
{
    writeProject("a.dat", {{"A", ""}, {"B", "A"}, {"C", "B"}});
    start("a.dat");
    if (QTest::currentTestFailed())
        return;
    CKorimoDoc &doc = m_app->document();
    // Set straight in the document, past the history, so it is not one of the steps undone below.
    doc.m_works[1].m_resources = {{"R1", "钢筋", "吨", 2.5f, "材料", 3.0f}};
    CWorkListCtrl &list = m_app->mainFrame().GetWorkList();
    list.setCurrentRow(0);
    list.selectionModel()->select(list.model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);

    key(Qt::Key_C, Qt::ControlModifier);
    // The clipboard owns this object and may drop it when its content changes, so it is read
    // before the cut below.
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    // After the four fixed columns comes one for R1, with the 3 of B's resource under it and an
    // empty field for A.
    QCOMPARE(copied->text(), QStringLiteral("工作名称\t持续时间\t紧前工作\t延迟时间\tR1\n"
                                            "A\t2\t\t0\t\n"
                                            "B\t3\tA\t0\t3\n"));
    QVERIFY(copied->hasFormat(CWorkCommands::worksMimeType()));

    list.setCurrentRow(2);
    key(Qt::Key_V, Qt::ControlModifier);
    // The copies go in before the current row, C. B's copy follows A's new name, while a link that
    // still said A would tie it to the old work.
    QCOMPARE(namesOf(doc), (Names{"A", "B", "A(2)", "B(2)", "C"}));
    QCOMPARE(doc.m_works[3].m_strPredecessors, std::string("A(2)"));
    // The text form shows only R1 and 3, yet the copy has the whole record.
    QCOMPARE(doc.m_works[3].m_resources, doc.m_works[1].m_resources);

    list.setCurrentRow(4);
    key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(namesOf(doc), (Names{"A", "B", "A(2)", "B(2)"}));
    m_app->mainFrame().updateCommandStates();
    QCOMPARE(m_app->mainFrame().action(cmd::ID_EDIT_UNDO)->text(),
             QStringLiteral("撤销 剪切\tCtrl+Z"));
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(namesOf(doc), (Names{"A", "B", "C"}));
    QVERIFY(m_messages.empty());
}

void TestUndoHistory::typingTenWorksWithoutAMouseAndAnalysing()
{
    // An empty file opens as a project with no works, which gives the start the test needs.
    QFile empty(pathOf("empty.dat"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    start("empty.dat");
    if (QTest::currentTestFailed())
        return;
    CKorimoDoc &doc = m_app->document();
    CWorkListCtrl &list = m_app->mainFrame().GetWorkList();
    QCOMPARE(list.rowCount(), 0);

    // Insert opens the first row's name; Tab walks name, duration and predecessors and,
    // past the last row, adds the next work; Enter ends the last one.
    key(Qt::Key_Insert);
    int typed = 0;
    for (int i = 1; i <= 10; ++i) {
        // Each round must begin with an open name cell, from Insert for the first work and from
        // the last Tab for the others.
        QVERIFY2(list.isEditingCell(), qPrintable(QString::number(i)));
        const QString name = QStringLiteral("W%1").arg(i);
        const QString duration = QString::number(i);
        const QString predecessors = i == 1 ? QString() : QStringLiteral("W%1").arg(i - 1);
        type(name);
        key(Qt::Key_Tab);
        type(duration);
        key(Qt::Key_Tab);
        type(predecessors);
        key(i < 10 ? Qt::Key_Tab : Qt::Key_Return);
        typed += static_cast<int>(name.size() + duration.size() + predecessors.size());
    }
    // Runs the analysis, which fills the early finish and critical columns checked below. The
    // works form a single chain, so none of them has slack.
    key(Qt::Key_F5);

    QCOMPARE(doc.m_works.size(), 10u);
    QCOMPARE(doc.m_works[9].m_strName, std::string("W10"));
    QCOMPARE(doc.m_works[9].m_strPredecessors, std::string("W9"));
    // One chain: every work critical, each finishing after the one before.
    QCOMPARE(list.cellText(9, CWorkListCtrl::ColEarlyFinish),
             QString::number(doc.m_nTotalDuration));
    for (int row = 0; row < 10; ++row) {
        QCOMPARE(list.cellText(row, CWorkListCtrl::ColCritical), QStringLiteral("是"));
        QCOMPARE(list.cellText(row, CWorkListCtrl::ColDuration), QString::number(row + 1));
        if (row > 0)
            QVERIFY(doc.m_works[static_cast<std::size_t>(row)].m_nEarlyFinish >
                    doc.m_works[static_cast<std::size_t>(row - 1)].m_nEarlyFinish);
    }
    QVERIFY(m_messages.empty());
    // The road through the dialog takes, for each work, Insert, End (a row current),
    // Enter (the dialog), Tab twice and Enter (确定) besides its own characters, and F5.
    const int before = typed + 10 * 6 + 1;
    qInfo("ten works: %d keys (%d of them the works' own characters); the dialog road: %d", m_nKeys,
          typed, before);
    // One Insert, three moves for each work and F5 besides the typed characters. Names take 21
    // characters, durations 11 and predecessors 18, so 50 + 32 = 82 keys, against 50 + 61 = 111
    // through the dialog.
    QCOMPARE(m_nKeys, typed + 1 + 10 * 3 + 1);
}

void TestUndoHistory::refusedCellEditOpensAgainWithWhatWasTyped()
{
    writeProject("a.dat", {{"A", ""}, {"B", "A"}});
    start("a.dat");
    if (QTest::currentTestFailed())
        return;
    CKorimoDoc &doc = m_app->document();
    CWorkListCtrl &list = m_app->mainFrame().GetWorkList();
    list.setCurrentRow(1);

    key(Qt::Key_F2);
    QVERIFY(list.isEditingCell());
    // Selects the old name, so the typed A replaces B and clashes with the first work.
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("A"));
    key(Qt::Key_Return);
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_messages[0].text, QStringLiteral("有重名情况,不能修改!"));
    QVERIFY(list.isEditingCell());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("A"));

    // As in the dialog, the refused text comes back selected.
    key(Qt::Key_End);
    // End dropped the selection, so the 2 is added to give A2; without it the 2 would replace the
    // refused text.
    type(QStringLiteral("2"));
    key(Qt::Key_Return);
    QCOMPARE(namesOf(doc), (Names{"A", "A2"}));
    QVERIFY(!list.isEditingCell());
    // One step takes the rename back.
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(namesOf(doc), (Names{"A", "B"}));

    // Duration cell: a whole number, as in the dialog.
    list.setCurrentIndex(list.model()->index(0, CWorkListCtrl::ColDuration));
    // A single character typed on the closed cell opens it and becomes its text; no F2 is needed.
    type(QStringLiteral("x"));
    key(Qt::Key_Return);
    QCOMPARE(m_messages.back().text, QStringLiteral("请输入一个整数。"));
    key(Qt::Key_Escape);
    QVERIFY(!list.isEditingCell());
    QCOMPARE(doc.m_works[0].m_nDuration, 2);
}

void TestUndoHistory::aDelayTypedInTheTableIsOneStep()
{
    writeProject("a.dat", {{"A", ""}, {"B", "A"}});
    start("a.dat");
    if (QTest::currentTestFailed())
        return;
    CKorimoDoc &doc = m_app->document();
    CMainFrame &frame = m_app->mainFrame();
    CWorkListCtrl &list = frame.GetWorkList();
    const QModelIndex delayOfA = list.model()->index(0, CWorkListCtrl::ColDelay);

    // The dialog's rule: a negative delay is refused with its message, the cell opens
    // again with what was typed, and Esc leaves the work as it was.
    list.setCurrentIndex(delayOfA);
    key(Qt::Key_F2);
    QVERIFY(list.isEditingCell());
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("-1"));
    key(Qt::Key_Return);
    QCOMPARE(m_messages.size(), std::size_t{1});
    QCOMPARE(m_messages[0].text, QStringLiteral("延迟时间不能小于0,修改没有成功!"));
    QVERIFY(list.isEditingCell());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("-1"));
    key(Qt::Key_Escape);
    QVERIFY(!list.isEditingCell());
    QCOMPARE(doc.m_works[0].m_nDelay, 0);
    // Neither the refused value nor the Esc may leave a step behind.
    QVERIFY(!frame.action(cmd::ID_EDIT_UNDO)->isEnabled());

    // Typed over, Tab commits and goes on to the next row's name.
    list.setCurrentIndex(delayOfA);
    type(QStringLiteral("3"));
    key(Qt::Key_Tab);
    QCOMPARE(doc.m_works[0].m_nDelay, 3);
    QCOMPARE(list.cellText(0, CWorkListCtrl::ColDelay), QStringLiteral("3"));
    QVERIFY(list.isEditingCell());
    QCOMPARE(list.currentIndex(), list.model()->index(1, CWorkListCtrl::ColName));
    // Closes the name cell that Tab opened, unchanged, so the delay stays the only step.
    key(Qt::Key_Escape);
    QVERIFY(doc.IsModified());
    QCOMPARE(frame.action(cmd::ID_EDIT_UNDO)->text(), QStringLiteral("撤销 修改工作\tCtrl+Z"));

    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(doc.m_works[0].m_nDelay, 0);
    QCOMPARE(list.cellText(0, CWorkListCtrl::ColDelay), QStringLiteral("0"));
    QVERIFY(!doc.IsModified());
    QCOMPARE(m_messages.size(), std::size_t{1});
}

QTEST_MAIN(TestUndoHistory)
#include "tst_undo_history.moc"

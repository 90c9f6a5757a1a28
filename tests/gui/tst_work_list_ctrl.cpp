/*
 * Drives the work list with mouse, focus and context-menu events and checks what its cells show,
 * which row is current, which rows are selected and which commands it hands on. Before each test
 * init() makes a fresh document and list and installs a hook that records messages; cleanup()
 * undoes this. Tests that need geometry or input call showList(), which fills and binds the
 * document, attaches the recording target and waits for the window. Tests that only read cells
 * bind the document themselves and leave the list unshown.
 */
#include "core/model/korimo_doc.h"
#include "gui/common/command_ids.h"
#include "gui/common/message_box.h"
#include "gui/editing/work_list_ctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace korimo;

using korimo::CWorkListCtrl;
namespace cmd = korimo::cmd;

namespace {

// Records the commands the list hands on.
class CRecordingCommands : public korimo::CCommandTarget
{
public:
    // Claims every id as handled, so an id missing from ids was held back by the list and not
    // refused here.
    bool OnCommand(int id) override
    {
        ids.push_back(id);
        return true;
    }
    std::vector<int> ids;
};

// The reference points into the document. rowsShowEveryFieldInDocumentOrder() keeps one across a
// second call, so it relies on append() leaving earlier works in place.
CGongZuo &addWork(CKorimoDoc &doc, const char *name)
{
    CGongZuo &work = doc.m_works.append();
    work.m_strName = name;
    return work;
}

} // namespace

class TestWorkListCtrl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void columnsHaveTitlesWidthsAndAlignment();
    void rowsShowEveryFieldInDocumentOrder();
    void newWorkRowShowsDefaults();
    void rowCountChangesOnRefillCellsShowTheDocument();
    void gainingFocusMakesNoRowCurrent();
    void currentRowSurvivesControlClickDeselect();
    void controlClickSelectsRowsApart();
    void rightButtonMakesTheRowUnderThePointerCurrent();
    void clicksBesideRowsSayChooseAWork();
    void doubleClickOnRowModifiesIt();
    void onlyWorkCommandsReachTheOwner();

private:
    void showList(int works);
    QPoint rowCentre(int row) const;

    CKorimoDoc *m_doc = nullptr;
    CWorkListCtrl *m_list = nullptr;
    // Lives as long as the test object, so init() has to empty it between tests; the same goes for
    // m_messages.
    CRecordingCommands m_commands;
    std::vector<korimo::CShownMessage> m_messages;
};

void TestWorkListCtrl::init()
{
    m_doc = new CKorimoDoc;
    m_list = new CWorkListCtrl;
    m_commands.ids.clear();
    m_messages.clear();
    // Answers OK at once and keeps a copy, so a test can count the messages and read their caption
    // and text afterwards.
    korimo::SetMessageHook([this](const korimo::CShownMessage &message) {
        m_messages.push_back(message);
        return QMessageBox::Ok;
    });
}

void TestWorkListCtrl::cleanup()
{
    // The hook captures this, so it is taken out before the objects go.
    korimo::SetMessageHook({});
    // The list was given a pointer to the document, so it goes first.
    delete m_list;
    delete m_doc;
}

void TestWorkListCtrl::showList(int works)
{
    // Names the works by index, W0, W1 and so on, so row and work number agree.
    for (int i = 0; i < works; ++i)
        addWork(*m_doc, "W").m_strName = "W" + std::to_string(i);
    // Binding comes after the works are added because the row count is taken at a refill, not when
    // the document changes.
    m_list->SetDocument(m_doc);
    m_list->setWorkCommands(&m_commands);
    m_list->resize(600, 400);
    m_list->show();
    // Row rectangles and mouse positions are used only once the window is exposed and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_list));
}

// The point is in viewport coordinates, so events using it must go to viewport(), not to the list
// itself. It lies in column 0, but selection works by whole rows.
QPoint TestWorkListCtrl::rowCentre(int row) const
{
    return m_list->visualRect(m_list->model()->index(row, 0)).center();
}

void TestWorkListCtrl::columnsHaveTitlesWidthsAndAlignment()
{
    struct Column
    {
        const char16_t *title;
        int width;
        Qt::Alignment align;
    };
    const Column expected[] = {
        {u"工作名称", 100, Qt::AlignLeft},    {u"持续时间", 60, Qt::AlignRight},
        {u"紧前工作", 100, Qt::AlignLeft},    {u"最终紧前工作", 60, Qt::AlignLeft},
        {u"开始时间", 60, Qt::AlignLeft},     {u"结束时间", 60, Qt::AlignLeft},
        {u"最迟开始时间", 60, Qt::AlignLeft}, {u"最迟结束时间", 60, Qt::AlignLeft},
        {u"关键工作", 60, Qt::AlignLeft},     {u"节点编号", 60, Qt::AlignLeft},
        {u"显示位置", 60, Qt::AlignLeft},     {u"总时差", 60, Qt::AlignLeft},
        {u"自由时差", 60, Qt::AlignLeft},     {u"延迟时间", 60, Qt::AlignRight},
    };
    QCOMPARE(m_list->model()->columnCount(), 14);
    for (int c = 0; c < 14; ++c) {
        const Column &column = expected[c];
        QCOMPARE(m_list->model()->headerData(c, Qt::Horizontal).toString(),
                 QString::fromUtf16(column.title));
        QCOMPARE(m_list->columnWidth(c), column.width);
        const auto align = m_list->model()
                               ->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                               .value<Qt::Alignment>();
        // Only the horizontal part is compared: AlignRight with AlignVCenter would still count as
        // AlignRight.
        QCOMPARE(align & Qt::AlignHorizontal_Mask, column.align);
    }
    QCOMPARE(m_list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(m_list->selectionBehavior(), QAbstractItemView::SelectRows);
}

void TestWorkListCtrl::rowsShowEveryFieldInDocumentOrder()
{
    CGongZuo &a = addWork(*m_doc, "挖土");
    a.m_nDuration = 3;
    a.m_strPredecessors = "放线，测量";
    a.m_strFinalPred = "放线";
    a.m_nEarlyStart = 2;
    a.m_nEarlyFinish = 5;
    a.m_nLateStart = 4;
    a.m_nLateFinish = 7;
    a.m_bCritical = 1;
    a.m_nEndNode = 12;
    a.m_nRow = 3;
    a.m_nDelay = 6;
    CGongZuo &b = addWork(*m_doc, "B");
    b.m_nDuration = -2;
    b.m_bCritical = 0;
    m_list->SetDocument(m_doc);
    QCOMPARE(m_list->cellText(0, CWorkListCtrl::ColDelay), QStringLiteral("6"));
    QCOMPARE(m_list->cellText(1, CWorkListCtrl::ColDelay), QStringLiteral("0"));
    // The input fields edit in place; what the analysis computes does not.
    for (int c = 0; c < CWorkListCtrl::ColumnCount; ++c) {
        // Gives true for name, duration and predecessors, the columns up to ColPredecessors, and
        // for the delay column at the far end.
        const bool input = c <= CWorkListCtrl::ColPredecessors || c == CWorkListCtrl::ColDelay;
        QCOMPARE(m_list->model()->flags(m_list->model()->index(0, c)).testFlag(Qt::ItemIsEditable),
                 input);
    }

    QCOMPARE(m_list->rowCount(), 2);
    const QStringList first = {
        QStringLiteral("挖土"), QStringLiteral("3"), QStringLiteral("放线，测量"),
        QStringLiteral("放线"), QStringLiteral("2"), QStringLiteral("5"),
        QStringLiteral("4"),    QStringLiteral("7"), QStringLiteral("是"),
        QStringLiteral("12"),   QStringLiteral("3")};
    // Covers columns 0 to 10. The floats need the known flag and are checked below; the delay was
    // checked above.
    for (int c = 0; c < 11; ++c)
        QCOMPARE(m_list->cellText(0, c), first[c]);
    QCOMPARE(m_list->cellText(1, CWorkListCtrl::ColName), QStringLiteral("B"));
    QCOMPARE(m_list->cellText(1, CWorkListCtrl::ColDuration), QStringLiteral("-2"));
    QCOMPARE(m_list->cellText(1, CWorkListCtrl::ColCritical), QStringLiteral("否"));

    // The file keeps no floats: their cells stay empty until an analysis of the
    // session computed them.
    a.m_nTotalFloat = 4;
    a.m_nFreeFloat = 1;
    // The floats are now 4 and 1 but m_bFloatsKnown is still unset, so the refilled cells must
    // hide them.
    m_list->SetDocument(m_doc);
    QCOMPARE(m_list->cellText(0, CWorkListCtrl::ColTotalFloat), QString());
    QCOMPARE(m_list->cellText(0, CWorkListCtrl::ColFreeFloat), QString());
    // The flag counts for the whole document: the second work, whose floats were never set, then
    // shows "0" instead of an empty cell.
    m_doc->m_bFloatsKnown = true;
    m_list->SetDocument(m_doc);
    QCOMPARE(m_list->cellText(0, CWorkListCtrl::ColTotalFloat), QStringLiteral("4"));
    QCOMPARE(m_list->cellText(0, CWorkListCtrl::ColFreeFloat), QStringLiteral("1"));
    QCOMPARE(m_list->cellText(1, CWorkListCtrl::ColTotalFloat), QStringLiteral("0"));
}

void TestWorkListCtrl::newWorkRowShowsDefaults()
{
    addWork(*m_doc, "新工作");
    m_list->SetDocument(m_doc);
    // Untouched text fields show as empty cells, while untouched numbers show "0" and the critical
    // flag shows its "no" text.
    const QStringList expected = {
        QStringLiteral("新工作"), QStringLiteral("0"), QString(),           QString(),
        QStringLiteral("0"),      QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("否"),     QStringLiteral("0"), QStringLiteral("0")};
    for (int c = 0; c < 11; ++c)
        QCOMPARE(m_list->cellText(0, c), expected[c]);
}

void TestWorkListCtrl::rowCountChangesOnRefillCellsShowTheDocument()
{
    showList(3);
    m_list->setCurrentRow(1);
    m_doc->m_works[0].m_strName = "renamed";
    // Leaves two works behind three rows, so row 2 has no work to read and must give an empty
    // text.
    m_doc->m_works.removeAt(2);
    // Cells are made when shown; rows counted at the last refill beyond the works stay empty.
    QCOMPARE(m_list->rowCount(), 3);
    QCOMPARE(m_list->cellText(0, 0), QStringLiteral("renamed"));
    QCOMPARE(m_list->cellText(2, 0), QString());

    m_list->FillFromDocument();
    QCOMPARE(m_list->rowCount(), 2);
    QCOMPARE(m_list->cellText(0, 0), QStringLiteral("renamed"));
    // Row 1 still exists after the refill, yet it is neither current nor selected any more.
    QCOMPARE(m_list->currentRow(), -1);
    QVERIFY(m_list->selectedRows().empty());
}

void TestWorkListCtrl::gainingFocusMakesNoRowCurrent()
{
    showList(3);
    QWidget other;
    // Another window takes the activation first, so that the list really gains focus afterwards.
    other.show();
    other.activateWindow();
    m_list->activateWindow();
    m_list->setFocus(Qt::OtherFocusReason);
    QVERIFY(QTest::qWaitFor([this] { return m_list->hasFocus(); }));
    // Qt's item views make the first item current when they gain focus without one; this list must
    // not.
    QCOMPARE(m_list->currentRow(), -1);

    // The other half of the rule: a row that was current before the focus left is kept when it
    // returns.
    m_list->setCurrentRow(2);
    m_list->clearFocus();
    m_list->setFocus(Qt::OtherFocusReason);
    QCOMPARE(m_list->currentRow(), 2);
}

void TestWorkListCtrl::currentRowSurvivesControlClickDeselect()
{
    showList(4);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QCOMPARE(m_list->currentRow(), 1);
    QCOMPARE(m_list->selectedRows(), std::vector<int>{1});
    // The control click toggles the selected row off but leaves it current, so current row and
    // selection can differ.
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(1));
    QCOMPARE(m_list->currentRow(), 1);
    QVERIFY(m_list->selectedRows().empty());
}

void TestWorkListCtrl::controlClickSelectsRowsApart()
{
    showList(6);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    // Adds row 4 without rows 2 and 3, which a range selection would have taken in.
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(4));
    QCOMPARE(m_list->selectedRows(), (std::vector<int>{1, 4}));
    QCOMPARE(m_list->currentRow(), 4);
}

void TestWorkListCtrl::rightButtonMakesTheRowUnderThePointerCurrent()
{
    showList(5);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QStringList shownTexts;
    // The menu runs its own loop: choose "修改工作(&P)", four up from the bottom.
    QTimer::singleShot(50, this, [&shownTexts] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                shownTexts << action->text();
        // The first Up goes to the last item, the next ones to cut, copy and, past the separator,
        // modify.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(menu, Qt::Key_Up);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The press and the context-menu event are sent one by one: row 1 is current before them, row
    // 3 must be after.
    QTest::mousePress(m_list->viewport(), Qt::RightButton, {}, rowCentre(3));
    QContextMenuEvent event(QContextMenuEvent::Mouse, rowCentre(3),
                            m_list->viewport()->mapToGlobal(rowCentre(3)));
    QApplication::sendEvent(m_list->viewport(), &event);

    QCOMPARE(shownTexts,
             (QStringList{QStringLiteral("新建工作(&U)"), QStringLiteral("插入工作(&T)"),
                          QStringLiteral("删除工作(&C)"), QStringLiteral("修改工作(&P)"),
                          QStringLiteral("复制"), QStringLiteral("剪切"), QStringLiteral("粘贴")}));
    QCOMPARE(m_commands.ids, std::vector<int>{cmd::ID_WORK_MODIFY});
    // The menu acted on the row clicked, not on the one current before.
    QCOMPARE(m_list->currentRow(), 3);
    QCOMPARE(m_list->selectedRows(), std::vector<int>{3});
}

void TestWorkListCtrl::clicksBesideRowsSayChooseAWork()
{
    showList(2);
    const QPoint beside(20, m_list->viewport()->height() - 5);
    // Makes sure the point really lies below the two rows; otherwise the clicks would test
    // something else.
    QCOMPARE(m_list->rowAt(beside), -1);
    QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, beside);
    QContextMenuEvent event(QContextMenuEvent::Mouse, beside,
                            m_list->viewport()->mapToGlobal(beside));
    // Must show the message and open no menu, as nothing here would close one.
    QApplication::sendEvent(m_list->viewport(), &event);

    // One message for the double click and one for the context menu; the single presses within the
    // double click add none.
    QCOMPARE(m_messages.size(), std::size_t{2});
    for (const auto &message : m_messages) {
        QCOMPARE(message.caption, QStringLiteral("提示"));
        QCOMPARE(message.text, QStringLiteral("请先选择工作!"));
    }
    QVERIFY(m_commands.ids.empty());
}

void TestWorkListCtrl::doubleClickOnRowModifiesIt()
{
    showList(3);
    // A double click also contains ordinary presses, yet exactly one modify command may come out.
    QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(2));
    QCOMPARE(m_commands.ids, std::vector<int>{cmd::ID_WORK_MODIFY});
    QCOMPARE(m_list->currentRow(), 2);
    QVERIFY(m_messages.empty());
}

void TestWorkListCtrl::onlyWorkCommandsReachTheOwner()
{
    QVERIFY(!m_list->OnCommand(cmd::ID_WORK_NEW)); // no owner yet
    m_list->setWorkCommands(&m_commands);
    for (int id : {cmd::ID_WORK_NEW, cmd::ID_WORK_INSERT, cmd::ID_WORK_DELETE, cmd::ID_WORK_MODIFY,
                   cmd::ID_WORK_FLOW})
        QVERIFY(m_list->OnCommand(id));
    // The recording target accepts any id, so a false here is the list's own refusal.
    QVERIFY(!m_list->OnCommand(cmd::ID_WORK_ANALYSE));
    QVERIFY(!m_list->OnCommand(cmd::ID_FILE_SAVE));
    QCOMPARE(m_commands.ids,
             (std::vector<int>{cmd::ID_WORK_NEW, cmd::ID_WORK_INSERT, cmd::ID_WORK_DELETE,
                               cmd::ID_WORK_MODIFY, cmd::ID_WORK_FLOW}));
}

QTEST_MAIN(TestWorkListCtrl)
#include "tst_work_list_ctrl.moc"

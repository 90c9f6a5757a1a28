/*
 * Lets the user move resources from a library list into a chosen list and set their amounts. The
 * state lives in m_pick: a command passes it the current row, and once the change is accepted the
 * chosen list is rebuilt from it. List rows are used directly as m_pick indexes, so both lists
 * must show its rows unsorted and complete. Nothing reaches the caller's lists from here; the
 * caller reads chosenResources() after the dialog is accepted.
 */
#include "gui/editing/resource_pick_dlg.h"

#include "gui/common/message_box.h"
#include "gui/common/modal_dialog.h"
#include "gui/common/qt_text.h"
#include "gui/editing/list_rows.h"
#include "gui/editing/usage_dlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korimo {

namespace {

// The cells built in fillChosenList follow this order, so a column added or moved here must be
// changed there too.
const CListColumn kChosenColumns[] = {
    {u"编码", Qt::AlignLeft, 60}, {u"名称", Qt::AlignLeft, 100}, {u"单位", Qt::AlignLeft, 60},
    {u"用量", Qt::AlignLeft, 60}, {u"单价", Qt::AlignRight, 80}, {u"类别", Qt::AlignLeft, 60},
};

// The chosen columns without "用量", matched by the cells in fillLibraryList.
const CListColumn kLibraryColumns[] = {
    {u"编码", Qt::AlignLeft, 60},  {u"名称", Qt::AlignLeft, 100}, {u"单位", Qt::AlignLeft, 60},
    {u"单价", Qt::AlignRight, 80}, {u"类别", Qt::AlignLeft, 60},
};

} // namespace

CResourcePickDlg::CResourcePickDlg(const ResourceList &library, const ResourceList &chosen,
                                   QWidget *parent)
    : QDialog(parent), m_pick(library, chosen), m_pChosenList(MakeReportList(this, kChosenColumns)),
      m_pLibraryList(MakeReportList(this, kLibraryColumns))
{
    setWindowTitle(QStringLiteral("选择资源"));
    m_pChosenList->setObjectName(QStringLiteral("chosenList"));
    m_pLibraryList->setObjectName(QStringLiteral("libraryList"));
    // A double-click anywhere in a list acts on its current row, on a row or beside them.
    m_pChosenList->viewport()->installEventFilter(this);
    m_pLibraryList->viewport()->installEventFilter(this);

    auto *add = new QPushButton(QStringLiteral("《 "), this);
    auto *remove = new QPushButton(QStringLiteral("  》"), this);
    add->setObjectName(QStringLiteral("add"));
    remove->setObjectName(QStringLiteral("remove"));
    add->setFixedWidth(28);
    remove->setFixedWidth(28);
    // Buttons in a QDialog are auto-default, so a focused arrow would take the Enter key; with
    // this off, Enter stays with "确定".
    add->setAutoDefault(false);
    remove->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CResourcePickDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CResourcePickDlg::OnRemove);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CResourcePickDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CResourcePickDlg::reject);

    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(add);
    arrows->addWidget(remove);
    arrows->addStretch();

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("已选资源"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("系统资源"), this), 0, 2);
    grid->addWidget(m_pChosenList, 1, 0);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(m_pLibraryList, 1, 2);
    // Spare width is shared two to one in favour of the chosen list, which has the extra column.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(720, 320);

    fillLibraryList();
    fillChosenList();
}

// Called once, from the constructor, since the commands below change the chosen side alone.
void CResourcePickDlg::fillLibraryList()
{
    m_pLibraryList->clear();
    for (const ResourcePickRow &row : m_pick.libraryRows())
        AppendRow(m_pLibraryList, kLibraryColumns,
                  {QText(row.m_strCode), QText(row.m_strName), QText(row.m_strUnit),
                   QText(row.m_strPrice), QText(row.m_strCategory)});
}

// Clearing the list also drops its current row, so a caller that wants it kept must save the index
// first and set it again afterwards.
void CResourcePickDlg::fillChosenList()
{
    m_pChosenList->clear();
    for (const ResourcePickRow &row : m_pick.chosenRows())
        AppendRow(m_pChosenList, kChosenColumns,
                  {QText(row.m_strCode), QText(row.m_strName), QText(row.m_strUnit),
                   QText(row.m_strAmount), QText(row.m_strPrice), QText(row.m_strCategory)});
}

void CResourcePickDlg::OnAdd()
{
    // With no current library row an empty index goes to m_pick, which decides the outcome; a
    // refusal leaves both lists as they were.
    if (!ReportOutcome(this, m_pick.add(CurrentRowOf(m_pLibraryList))))
        return;
    // Read before the refill, which would lose it, so adding several resources in turn does not
    // disturb the place in the chosen list.
    const std::optional<std::size_t> chosenRow = CurrentRowOf(m_pChosenList);
    fillChosenList();
    SetCurrentRowOf(m_pChosenList, chosenRow);
}

void CResourcePickDlg::OnRemove()
{
    if (!ReportOutcome(this, m_pick.remove(CurrentRowOf(m_pChosenList))))
        return;
    // The removed row was the current one; no row takes its place.
    fillChosenList();
}

void CResourcePickDlg::OnSetAmount()
{
    // The index may be empty here. It is dereferenced further down on the strength of
    // checkChosenRow, so that check has to come first and has to refuse an empty row.
    const std::optional<std::size_t> row = CurrentRowOf(m_pChosenList);
    if (!ReportOutcome(this, m_pick.checkChosenRow(row)))
        return;
    CUsageDlg usage(this);
    usage.setPrompt(QText(m_pick.amountPrompt(*row)));
    usage.setAmount(m_pick.amountOf(*row));
    if (ExecDialog(usage) != QDialog::Accepted)
        return;
    // The amount goes into m_pick first and the list is redrawn from there, so the cell shows the
    // text m_pick makes of it, not what was typed.
    m_pick.setAmount(*row, usage.amount());
    fillChosenList();
    SetCurrentRowOf(m_pChosenList, row);
}

bool CResourcePickDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events over the rows go to the viewport, not to the tree widget, hence the comparisons
    // with viewport(). The first press of the double-click has already made the row under the
    // pointer current. Returning true keeps the event from the list's own double-click handling;
    // other buttons and events pass through.
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_pLibraryList->viewport()) {
            OnAdd();
            return true;
        }
        if (watched == m_pChosenList->viewport()) {
            OnSetAmount();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korimo

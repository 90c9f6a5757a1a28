/*
 * Shows a document's works in a table view and turns in-place typing, mouse and menu input into
 * calls on callbacks set by the owner. CWorkListModel makes cell texts on request but keeps its
 * own row count, which changes only in recount. Typed text travels from the delegate's editor
 * through commitData, setData and takeCellEdit to m_fnCellEditor, and closeEditor then decides
 * which cell comes next. The list and its delegate share m_refusedText: a refused edit fills it,
 * and the reopened editor takes it out again. Commands pass to m_pWorkCommands, and document
 * change notices lead either to a refill or to a repaint.
 */
#include "gui/editing/work_list_ctrl.h"

#include "gui/editing/work_popup_menu.h"

#include "core/editing/editing_texts.h"
#include "core/editing/work_row_texts.h"
#include "core/editor/document_change.h"
#include "core/model/korimo_doc.h"
#include "gui/common/command_icons.h"
#include "gui/common/command_ids.h"
#include "gui/common/document_history.h"
#include "gui/common/list_column.h"
#include "gui/common/message_box.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <string>

namespace korimo {

namespace {

// Indexed by CWorkListCtrl::Column, so the entries must stay in the order of that enum. A new
// column needs an entry here, an enum value and a cell in the core row.
const std::array<CListColumn, CWorkListCtrl::ColumnCount> kColumns{{
    {u"工作名称", Qt::AlignLeft, 100},
    {u"持续时间", Qt::AlignRight, 60},
    {u"紧前工作", Qt::AlignLeft, 100},
    {u"最终紧前工作", Qt::AlignLeft, 60},
    {u"开始时间", Qt::AlignLeft, 60},
    {u"结束时间", Qt::AlignLeft, 60},
    {u"最迟开始时间", Qt::AlignLeft, 60},
    {u"最迟结束时间", Qt::AlignLeft, 60},
    {u"关键工作", Qt::AlignLeft, 60},
    {u"节点编号", Qt::AlignLeft, 60},
    {u"显示位置", Qt::AlignLeft, 60},
    {u"总时差", Qt::AlignLeft, 60},
    {u"自由时差", Qt::AlignLeft, 60},
    {u"延迟时间", Qt::AlignRight, 60},
}};

// The list shows every cell of the core row, in its order.
static_assert(static_cast<std::size_t>(CWorkListCtrl::ColumnCount) == kWorkRowColumns);

// The in-place editor keeps the keys that end or move an edit, and those the window
// binds to work commands (Insert, Delete, Enter), for itself while it is open.
class CCellEditorKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    // Qt sends ShortcutOverride before it tries a shortcut. Accepting it makes the key arrive as
    // an ordinary key press in the editor; otherwise Delete could run the window's command instead
    // of deleting a character.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Insert:
            case Qt::Key_Delete:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                event->accept();
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The works as the table's cells, made when asked for. Rows are counted at each
// reset, so the view never sees a count the model did not announce.
class CWorkListModel : public QAbstractTableModel
{
public:
    explicit CWorkListModel(CWorkListCtrl &list) : QAbstractTableModel(&list), m_list(list) {}

    // The document and the count change between the begin and end calls, so the view drops its old
    // indexes before it asks for new ones. A null doc gives an empty table.
    void recount(const CKorimoDoc *doc)
    {
        beginResetModel();
        m_pDoc = doc;
        m_nRows = doc ? static_cast<int>(doc->m_works.size()) : 0;
        endResetModel();
    }

    // Repaints all cells without a reset, so selection, current row and scroll position survive.
    // It is meant for changes that leave the number of rows alone; with no rows there is no valid
    // index to announce.
    void cellsChanged()
    {
        if (m_nRows > 0)
            emit dataChanged(index(0, 0), index(m_nRows - 1, CWorkListCtrl::ColumnCount - 1));
    }

    QString text(int row, int column) const
    {
        // The row is checked against the announced count, not the live list, so a work added since
        // the last recount stays hidden until the next one.
        if (!m_pDoc || row < 0 || row >= m_nRows || column < 0 ||
            column >= CWorkListCtrl::ColumnCount)
            return {};
        const CGongZuo *work = m_pDoc->m_works.at(static_cast<std::size_t>(row));
        if (!work)
            return {};
        // The core builds the texts of the whole row and one is picked, so each cell request costs
        // a full row of texts.
        return QString::fromStdString(
            WorkRowTexts(*work, m_pDoc->m_bFloatsKnown)[static_cast<std::size_t>(column)]);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_nRows;
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : CWorkListCtrl::ColumnCount;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (index.isValid() && CWorkListCtrl::isEditableColumn(index.column()))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Editing starts from exactly the text shown, which lets takeCellEdit recognise an
        // untouched cell by comparing with cellText.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return text(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(kColumns[static_cast<std::size_t>(index.column())].align |
                                       Qt::AlignVCenter);
        return {};
    }

    // Emits no dataChanged itself. The new text appears when the document's change notice reaches
    // CWorkListCtrl::documentChanged.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid())
            return false;
        return m_list.takeCellEdit(index.row(), index.column(), value.toString());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= CWorkListCtrl::ColumnCount)
            return QAbstractTableModel::headerData(section, orientation, role);
        const CListColumn &column = kColumns[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole)
            return column.titleText();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(column.align | Qt::AlignVCenter);
        return {};
    }

private:
    CWorkListCtrl &m_list;
    const CKorimoDoc *m_pDoc = nullptr;
    int m_nRows = 0;
};

namespace {

// Line editors for the cells, opened with what a refused edit left typed.
class CCellDelegate : public QStyledItemDelegate
{
public:
    // Keeps a reference to the list's m_refusedText, so setEditorData, although const, can empty
    // it for the list as well.
    CCellDelegate(std::optional<QString> &refusedText, QObject *parent)
        : QStyledItemDelegate(parent), m_refusedText(refusedText)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The filter is a child of the editor and is deleted with it.
        editor->installEventFilter(new CCellEditorKeys(editor));
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        // The refused text is used once. Emptying it here means that Esc in the reopened editor
        // closes it for good, and the next cell opens with its own text.
        if (line && m_refusedText) {
            line->setText(*m_refusedText);
            m_refusedText.reset();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    std::optional<QString> &m_refusedText;
};

} // namespace

// The model is a child of the list and only stores the reference here, so passing a list still
// under construction is fine. setModel must come before anything that uses selectionModel or sets
// column widths.
CWorkListCtrl::CWorkListCtrl(QWidget *parent)
    : QTableView(parent), m_pModel(new CWorkListModel(*this))
{
    setModel(m_pModel);
    // A view does not own its delegate, hence the parent.
    setItemDelegate(new CCellDelegate(m_refusedText, this));
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Every row is as high as the font's line: a long list lays out in no time.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double-click is left out of the triggers because mouseDoubleClickEvent uses it for the
    // modify command.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < ColumnCount; ++column) {
        setColumnWidth(column, kColumns[static_cast<std::size_t>(column)].width);
        horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
    }
}

CWorkListCtrl::~CWorkListCtrl() = default;

void CWorkListCtrl::SetDocument(CKorimoDoc *doc)
{
    m_pDoc = doc;
    FillFromDocument();
}

void CWorkListCtrl::listenTo(CDocumentHistory &history)
{
    connect(&history, &CDocumentHistory::documentChanged, this, &CWorkListCtrl::documentChanged,
            Qt::UniqueConnection);
}

// Added, removed or replaced rows need a new count, which costs the selection. A change to the
// works alone is repainted in place, so the user keeps the current row while typing down a column.
void CWorkListCtrl::documentChanged(const CDocumentChange &change)
{
    if (change.m_bRows || change.m_bReplaced)
        FillFromDocument();
    else if (change.m_bWorks)
        m_pModel->cellsChanged();
}

void CWorkListCtrl::FillFromDocument()
{
    m_pModel->recount(m_pDoc);
    // A reset leaves neither a selection nor a current row behind.
    selectionModel()->clear();
}

int CWorkListCtrl::currentRow() const
{
    const QModelIndex index = selectionModel()->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Column 0 becomes the current cell, which is ColName; closeEditor later reads the column from
// there.
void CWorkListCtrl::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(m_pModel->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
}

std::vector<int> CWorkListCtrl::selectedRows() const
{
    std::vector<int> rows;
    const QModelIndexList indexes = selectionModel()->selectedRows();
    rows.reserve(static_cast<std::size_t>(indexes.size()));
    for (const QModelIndex &index : indexes)
        rows.push_back(index.row());
    // The selection model promises no order, while callers are told the rows ascend.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CWorkListCtrl::rowAt(const QPoint &viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

QString CWorkListCtrl::cellText(int row, int column) const
{
    return m_pModel->text(row, column);
}

int CWorkListCtrl::rowCount() const
{
    return m_pModel->rowCount();
}

void CWorkListCtrl::editName(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Making the row current before taking the focus matters: focusInEvent leaves an existing
    // current row alone but clears one that Qt picked itself.
    setCurrentRow(row);
    scrollTo(m_pModel->index(row, ColName));
    setFocus(Qt::OtherFocusReason);
    edit(m_pModel->index(row, ColName));
}

// The cell itself, not just its row, must become current, because closeEditor works out the next
// cell from currentIndex. The row and column must exist; callers check them.
void CWorkListCtrl::editCell(int row, int column)
{
    const QModelIndex index = m_pModel->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    edit(index);
}

// Returns whether the edit is settled. Only a refusal by m_fnCellEditor stores the text for
// reopening; without a cell editor the typed text is dropped and the cell keeps its old value.
bool CWorkListCtrl::takeCellEdit(int row, int column, const QString &text)
{
    if (text == cellText(row, column))
        return true; // nothing typed: not an edit
    if (!m_fnCellEditor)
        return false;
    if (m_fnCellEditor(row, column, text))
        return true;
    m_refusedText = text;
    return false;
}

void CWorkListCtrl::commitData(QWidget *editor)
{
    // A refusal's message takes the focus from the editor, which would commit again.
    if (m_bCommitting)
        return;
    // Stays set while the cell editor callback runs, including any message box it opens.
    // closeEditor checks it too, so a close caused by the lost focus does not move on to another
    // cell.
    m_bCommitting = true;
    QTableView::commitData(editor);
    m_bCommitting = false;
}

// Qt calls this after the commit, with a hint that tells which key ended the edit. The base class
// gets NoHint so that it closes the editor without moving, and the moves are made here instead.
void CWorkListCtrl::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex index = currentIndex();
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // If the commit led to a refill, the current cell is gone and there is no place to continue
    // from.
    if (!index.isValid() || m_bCommitting)
        return;
    const int row = index.row();
    const int column = index.column();
    if (m_refusedText) {
        // Refused: the same cell again, with what was typed.
        editCell(row, column);
        return;
    }
    // Tab in row 4 goes from column 1 to 2, then to the name in row 5; from the delay, column 13,
    // it also goes to row 5. Backwards, the delay leads to column 2 of its own row and the name to
    // column 2 of the row above. On the first row's name, going back just closes the editor.
    switch (hint) {
    case QAbstractItemDelegate::EditNextItem:
        if (column < kLastTabColumn)
            editCell(row, column + 1);
        else if (row + 1 < rowCount())
            editCell(row + 1, ColName);
        else if (m_fnAppendRow)
            m_fnAppendRow();
        break;
    case QAbstractItemDelegate::EditPreviousItem:
        if (column == ColDelay)
            editCell(row, kLastTabColumn);
        else if (column > ColName)
            editCell(row, column - 1);
        else if (row > 0)
            editCell(row - 1, kLastTabColumn);
        break;
    // Enter moves one row down in the same column without opening an editor there; on the last row
    // it stays put.
    case QAbstractItemDelegate::SubmitModelCache:
        if (row + 1 < rowCount())
            selectionModel()->setCurrentIndex(m_pModel->index(row + 1, column),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
        break;
    default:
        break;
    }
}

bool CWorkListCtrl::isEditableColumn(int column)
{
    return (column >= ColName && column <= ColPredecessors) || column == ColDelay;
}

bool CWorkListCtrl::isWorkCommand(int id)
{
    return cmd::IsWorkListCommand(id);
}

bool CWorkListCtrl::OnCommand(int id)
{
    if (!isWorkCommand(id) || !m_pWorkCommands)
        return false;
    return m_pWorkCommands->OnCommand(id);
}

// Returns true for every work command, so the list counts as having answered for it even when the
// owner gives no state; the state is then reset to its default.
bool CWorkListCtrl::commandState(int id, CCommandState &state) const
{
    if (!isWorkCommand(id))
        return false;
    if (!m_pWorkCommands) {
        state = {false, false, {}}; // nobody to carry them out
        return true;
    }
    if (m_pWorkCommands->commandState(id, state))
        return true;
    state = {};
    return true;
}

QString CWorkListCtrl::noWorkChosenText()
{
    return QString::fromUtf8(editing_texts::kSelectWorkFirst);
}

QString CWorkListCtrl::messageCaption()
{
    return NoticeCaption();
}

void CWorkListCtrl::showNoWorkChosen()
{
    ShowNotice(this, noWorkChosenText());
}

void CWorkListCtrl::mousePressEvent(QMouseEvent *event)
{
    // The right button makes the row under the pointer current, so the menu acts on
    // the row clicked; a row already among several selected keeps the selection.
    if (event->button() == Qt::RightButton) {
        event->accept();
        const int row = rowAt(event->position().toPoint());
        if (row < 0)
            return;
        // Read before the current row changes. With rows 2, 3 and 4 selected, a right click on 3
        // keeps all three and makes 3 current, while a click on 7 selects 7 alone.
        const std::vector<int> selected = selectedRows();
        if (std::find(selected.begin(), selected.end(), row) == selected.end())
            setCurrentRow(row);
        else
            selectionModel()->setCurrentIndex(m_pModel->index(row, 0),
                                              QItemSelectionModel::NoUpdate);
        // The press is not passed on, since QTableView's own handling could change the selection
        // settled above.
        return;
    }
    QTableView::mousePressEvent(event);
}

void CWorkListCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (rowAt(event->position().toPoint()) < 0)
            showNoWorkChosen();
        else
            OnCommand(cmd::ID_WORK_MODIFY);
    }
    QTableView::mouseDoubleClickEvent(event);
}

void CWorkListCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // A mouse menu request comes through the viewport, in its coordinates.
    if (event->reason() == QContextMenuEvent::Mouse && rowAt(event->pos()) < 0) {
        showNoWorkChosen();
        return;
    }
    CWorkPopupMenu menu(&CommandIcon, this);
    // trackAt gives 0 when nothing was chosen, so no command runs.
    if (const int chosen = menu.trackAt(event->globalPos()))
        OnCommand(chosen);
}

void CWorkListCtrl::focusInEvent(QFocusEvent *event)
{
    // Qt makes the first row current when a view without one gains the focus; here
    // only the user makes a row current, or Insert and Enter would act on row 0.
    const bool hadCurrentRow = currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (!hadCurrentRow)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

} // namespace korimo

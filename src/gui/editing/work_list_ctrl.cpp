#include "gui/editing/work_list_ctrl.h"

#include "gui/editing/work_popup_menu.h"

#include "core/editing/editing_texts.h"
#include "core/editing/work_row_texts.h"
#include "core/model/korimo_doc.h"
#include "gui/common/command_icons.h"
#include "gui/common/command_ids.h"
#include "gui/common/list_column.h"
#include "gui/common/message_box.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <array>
#include <string>

namespace korimo {

namespace {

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
}};

using RowTexts = std::array<QString, CWorkListCtrl::ColumnCount>;

// The list shows every cell of the core row, in its order.
static_assert(static_cast<std::size_t>(CWorkListCtrl::ColumnCount) == kWorkRowColumns);

RowTexts rowTexts(const CGongZuo &work, bool floatsKnown)
{
    const std::array<std::string, kWorkRowColumns> texts = WorkRowTexts(work, floatsKnown);
    RowTexts row;
    std::transform(texts.begin(), texts.end(), row.begin(),
                   [](const std::string &text) { return QString::fromStdString(text); });
    return row;
}

} // namespace

// The rows as of the last refill: the list shows a snapshot, so only a refill
// changes what it shows, whatever happens to the works meanwhile.
class CWorkListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void refill(const CKorimoDoc *doc)
    {
        beginResetModel();
        m_rows.clear();
        if (doc) {
            m_rows.reserve(doc->m_works.size());
            for (const CGongZuo &work : doc->m_works)
                m_rows.push_back(rowTexts(work, doc->m_bFloatsKnown));
        }
        endResetModel();
    }

    QString text(int row, int column) const
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= CWorkListCtrl::ColumnCount)
            return {};
        return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : CWorkListCtrl::ColumnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return text(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                kColumns[static_cast<std::size_t>(index.column())].align | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= CWorkListCtrl::ColumnCount)
            return {};
        const CListColumn &column = kColumns[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole)
            return column.titleText();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(column.align | Qt::AlignVCenter);
        return {};
    }

private:
    std::vector<RowTexts> m_rows;
};

CWorkListCtrl::CWorkListCtrl(QWidget *parent)
    : QTreeView(parent), m_pModel(new CWorkListModel(this))
{
    setModel(m_pModel);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // keeps very long lists cheap to lay out
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    for (int column = 0; column < ColumnCount; ++column)
        setColumnWidth(column, kColumns[static_cast<std::size_t>(column)].width);
}

CWorkListCtrl::~CWorkListCtrl() = default;

void CWorkListCtrl::SetDocument(CKorimoDoc *doc)
{
    m_pDoc = doc;
    FillFromDocument();
}

void CWorkListCtrl::FillFromDocument()
{
    m_pModel->refill(m_pDoc);
    // A reset leaves neither a selection nor a current row behind.
    selectionModel()->clear();
}

int CWorkListCtrl::currentRow() const
{
    const QModelIndex index = selectionModel()->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void CWorkListCtrl::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(m_pModel->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect
                                          | QItemSelectionModel::Rows);
}

std::vector<int> CWorkListCtrl::selectedRows() const
{
    std::vector<int> rows;
    const QModelIndexList indexes = selectionModel()->selectedRows();
    rows.reserve(static_cast<std::size_t>(indexes.size()));
    for (const QModelIndex &index : indexes)
        rows.push_back(index.row());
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

bool CWorkListCtrl::isWorkCommand(int id)
{
    using namespace cmd;
    return id == ID_WORK_NEW || id == ID_WORK_INSERT || id == ID_WORK_DELETE
        || id == ID_WORK_MODIFY || id == ID_WORK_FLOW;
}

bool CWorkListCtrl::OnCommand(int id)
{
    if (!isWorkCommand(id) || !m_pWorkCommands)
        return false;
    return m_pWorkCommands->OnCommand(id);
}

bool CWorkListCtrl::commandState(int id, CCommandState &state) const
{
    if (!isWorkCommand(id) || !m_pWorkCommands)
        return false;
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
    return noticeCaption();
}

void CWorkListCtrl::showNoWorkChosen()
{
    showNotice(this, noWorkChosenText());
}

void CWorkListCtrl::mousePressEvent(QMouseEvent *event)
{
    // The right button only opens the menu: the commands act on the current and
    // selected rows as they stood before the press.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CWorkListCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (rowAt(event->position().toPoint()) < 0)
            showNoWorkChosen();
        else
            OnCommand(cmd::ID_WORK_MODIFY);
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void CWorkListCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // A mouse menu request comes through the viewport, in its coordinates.
    if (event->reason() == QContextMenuEvent::Mouse && rowAt(event->pos()) < 0) {
        showNoWorkChosen();
        return;
    }
    CWorkPopupMenu menu(&commandIcon, this);
    if (const int chosen = menu.trackAt(event->globalPos()))
        OnCommand(chosen);
}

void CWorkListCtrl::focusInEvent(QFocusEvent *event)
{
    // Qt makes the first row current when a view without one gains the focus; here
    // only the user makes a row current, or Insert and Enter would act on row 0.
    const bool hadCurrentRow = currentIndex().isValid();
    QTreeView::focusInEvent(event);
    if (!hadCurrentRow)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

} // namespace korimo

/*
 * Builds flat multi-column lists for dialogs and translates between a list's current item and a
 * plain row index. The same column table goes to MakeReportList and later to AppendRow, so a list
 * must keep one table or its cells stop lining up with its headers. Rows travel as optional
 * indexes, where an empty value means no current row.
 */
#include "gui/editing/list_rows.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace korimo {

QTreeWidget *MakeReportList(QWidget *parent, std::span<const CListColumn> columns)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps the last column at its given width instead of filling the spare space.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const CListColumn &column : columns)
        titles << column.titleText();
    list->setHeaderLabels(titles);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int index = static_cast<int>(i);
        list->headerItem()->setTextAlignment(index, columns[i].align | Qt::AlignVCenter);
        list->setColumnWidth(index, columns[i].width);
    }
    return list;
}

int AppendRow(QTreeWidget *list, std::span<const CListColumn> columns, const QStringList &cells)
{
    // Constructing the item with the list as parent appends it and gives the list ownership, so
    // the index returned below is the last row.
    auto *item = new QTreeWidgetItem(list, cells);
    for (std::size_t i = 0; i < columns.size(); ++i)
        item->setTextAlignment(static_cast<int>(i), columns[i].align | Qt::AlignVCenter);
    return list->indexOfTopLevelItem(item);
}

std::optional<std::size_t> CurrentRowOf(const QTreeWidget *list)
{
    const QModelIndex current = list->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return static_cast<std::size_t>(current.row());
}

void SetCurrentRowOf(QTreeWidget *list, std::optional<std::size_t> row)
{
    // With three rows, index 3 or an empty value leaves the current row as it was.
    if (!row || *row >= static_cast<std::size_t>(list->topLevelItemCount()))
        return;
    list->setCurrentItem(list->topLevelItem(static_cast<int>(*row)));
}

} // namespace korimo

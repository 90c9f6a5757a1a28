#pragma once

#include "gui/common/list_column.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <span>

class QTreeWidget;
class QWidget;

namespace korimo {

// A report list: the columns above, whole rows selected, no tree decoration.
QTreeWidget *MakeReportList(QWidget *parent, std::span<const CListColumn> columns);

// Appends a row of cell texts aligned as their columns say; returns its index.
int AppendRow(QTreeWidget *list, std::span<const CListColumn> columns, const QStringList &cells);

// The row that last took a click or keyboard move, or none.
std::optional<std::size_t> CurrentRowOf(const QTreeWidget *list);
// Makes row the current (and selected) row when it exists.
void SetCurrentRowOf(QTreeWidget *list, std::optional<std::size_t> row);

} // namespace korimo

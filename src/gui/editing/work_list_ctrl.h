#pragma once

#include "gui/common/command_target.h"

#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class QContextMenuEvent;
class QMouseEvent;

namespace korimo {
class CDocumentHistory;
class CKorimoDoc;
struct CDocumentChange;

class CWorkListModel;

// The table of all works of the project ("工作管理"). Row i shows the work at position
// i of the document's work list; cells are made when they are shown, so a project of
// any size costs nothing until scrolled to. The row count follows the document's
// change notices (or a refill). The name, duration, predecessor and delay cells edit in
// place (F2 or typing): Enter commits and moves down, Esc cancels, Tab moves on through
// name, duration and predecessors to the next row (the delay, far right, is rarely
// typed, so Tab does not pass it on the way; from it Tab goes on to the next row), and
// Tab past the last row adds a work. The work commands themselves belong
// to a separate owner (set with setWorkCommands); the list routes its right-button
// menu and double-click there.
class CWorkListCtrl : public QTableView, public CCommandTarget
{
    Q_OBJECT

public:
    enum Column {
        ColName,
        ColDuration,
        ColPredecessors,
        ColFinalPred,
        ColEarlyStart,
        ColEarlyFinish,
        ColLateStart,
        ColLateFinish,
        ColCritical,
        ColEndNode,
        ColRow,
        ColTotalFloat,
        ColFreeFloat,
        ColDelay,
        ColumnCount
    };
    // The cells that Tab walks through in a row, from the name up to this column.
    static constexpr int kLastTabColumn = ColPredecessors;
    // The name, duration, predecessors and delay: the input fields of the work dialog.
    static bool isEditableColumn(int column);

    // Takes a cell's typed text; false when the edit was refused (its message shown).
    using CellEditor = std::function<bool(int row, int column, const QString &text)>;

    explicit CWorkListCtrl(QWidget *parent = nullptr);
    ~CWorkListCtrl() override;

    // Attaches the document (not owned) and refills.
    void SetDocument(CKorimoDoc *doc);
    CKorimoDoc *document() const { return m_pDoc; }
    // Follows history's change notices from now on.
    void listenTo(CDocumentHistory &history);

    // Recounts the rows from the document; afterwards nothing is selected and there is
    // no current row.
    void FillFromDocument();

    // The row that last took a click or keyboard move, or -1 when there is none.
    int currentRow() const;
    // Makes row the current row and the only selected one (-1 clears both).
    void setCurrentRow(int row);
    // Every selected row, ascending.
    std::vector<int> selectedRows() const;
    // The row under a point of the viewport, or -1 beside the rows.
    int rowAt(const QPoint &viewportPos) const;
    // The text a cell shows (for tests and accessibility).
    QString cellText(int row, int column) const;
    int rowCount() const;

    // Starts editing the name of row (made current and selected).
    void editName(int row);
    // A cell editor is open.
    bool isEditingCell() const { return state() == EditingState; }
    void setCellEditor(CellEditor editor) { m_fnCellEditor = std::move(editor); }
    // Called when Tab leaves the last row's last editable cell.
    void setAppendRow(std::function<void()> append) { m_fnAppendRow = std::move(append); }

    // The owner of the work commands.
    void setWorkCommands(CCommandTarget *commands) { m_pWorkCommands = commands; }
    CCommandTarget *workCommands() const { return m_pWorkCommands; }

    bool OnCommand(int id) override;
    bool commandState(int id, CCommandState &state) const override;

    // The caption and text shown when a command needs a row and none is chosen.
    static QString noWorkChosenText();
    static QString messageCaption();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class CWorkListModel;
    static bool isWorkCommand(int id);
    void showNoWorkChosen();
    void documentChanged(const CDocumentChange &change);
    bool takeCellEdit(int row, int column, const QString &text);
    void editCell(int row, int column);

    CKorimoDoc *m_pDoc = nullptr;
    CWorkListModel *m_pModel = nullptr;
    CCommandTarget *m_pWorkCommands = nullptr;
    CellEditor m_fnCellEditor;
    std::function<void()> m_fnAppendRow;
    bool m_bCommitting = false;
    // A refused cell edit: the editor opens again on it with what was typed.
    std::optional<QString> m_refusedText;
};

} // namespace korimo

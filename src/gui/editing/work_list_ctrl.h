#pragma once

#include "gui/common/command_target.h"

#include <QTreeView>

#include <vector>

class QContextMenuEvent;
class QMouseEvent;

namespace korimo {
class CKorimoDoc;

class CWorkListModel;

// The table of all works of the project ("工作管理"). Row i shows the work at
// position i of the document's work list as of the last refill; the list computes
// nothing. The work commands themselves belong to a separate owner (set with
// setWorkCommands); the list routes its right-button menu and double-click there.
class CWorkListCtrl : public QTreeView, public CCommandTarget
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
        ColumnCount
    };

    explicit CWorkListCtrl(QWidget *parent = nullptr);
    ~CWorkListCtrl() override;

    // Attaches the document (not owned) and refills.
    void SetDocument(CKorimoDoc *doc);
    CKorimoDoc *document() const { return m_pDoc; }

    // Rebuilds every row from the document; afterwards nothing is selected and
    // there is no current row.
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

    // The owner of the work commands 32775, 32776, 32781, 32782 and 32788.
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

private:
    static bool isWorkCommand(int id);
    void showNoWorkChosen();

    CKorimoDoc *m_pDoc = nullptr;
    CWorkListModel *m_pModel = nullptr;
    CCommandTarget *m_pWorkCommands = nullptr;
};

} // namespace korimo

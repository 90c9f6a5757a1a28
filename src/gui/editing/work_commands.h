#pragma once

#include "gui/common/command_target.h"

#include <cstddef>
#include <memory>
#include <optional>

class QString;
class QWidget;

namespace korimo {
class CDocumentHistory;
class CKorimoDoc;

class CWorkListCtrl;

// The work commands of the list: 32775 new, 32776 insert, 32781 delete, 32782 modify,
// 32788 flow works, and copy, cut and paste of works. Each acts on the list's current
// or selected rows and changes the document as one step of the history; the analysis
// is never run. New and insert (at the end without a current row) make the new row
// current and start editing its name. Their keys come from the command table.
// Also takes the list's in-place cell edits. Registers itself as the list's
// work-command owner, so the list's right-button menu and double-click arrive here.
// Must not outlive the list.
class CWorkCommands : public CCommandTarget
{
public:
    CWorkCommands(CWorkListCtrl &list, CDocumentHistory &history);
    // With a history of its own (tests, a list on its own).
    CWorkCommands(CWorkListCtrl &list, CKorimoDoc &doc);
    ~CWorkCommands() override;
    CWorkCommands(const CWorkCommands &) = delete;
    CWorkCommands &operator=(const CWorkCommands &) = delete;

    bool OnCommand(int id) override;
    bool commandState(int id, CCommandState &state) const override;

    void OnNewWork();
    void OnInsertWork();
    void OnDeleteWork();
    void OnModifyWork();
    void OnFlowWorks();
    void OnCopy();
    void OnCut();
    void OnPaste();

    CDocumentHistory &history() const { return m_history; }

    // The private clipboard format: whole work records.
    static QString worksMimeType();

private:
    QWidget *dialogParent() const;
    void showNoWorkChosen();
    bool editCell(int row, int column, const QString &text);
    void startEditingNewRow(bool applied, const std::optional<std::size_t> &row);
    bool copySelection();

    std::unique_ptr<CDocumentHistory> m_pOwnHistory;
    CWorkListCtrl &m_list;
    CDocumentHistory &m_history;
    CKorimoDoc &m_doc;
};

} // namespace korimo

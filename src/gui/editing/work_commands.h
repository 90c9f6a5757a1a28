#pragma once

#include "gui/common/command_target.h"

#include <QPointer>

#include <functional>
#include <vector>

class QShortcut;
class QWidget;

namespace korimo {
class CKorimoDoc;

class CWorkListCtrl;

// The work commands of the list: 32775 new, 32776 insert, 32781 delete, 32782 modify and
// 32788 flow works. Each acts on the list's current or selected rows, changes the
// document through the core rules, marks it modified and refills the list; the
// analysis is never run. Registers itself as the list's work-command owner, so the
// list's right-button menu and double-click arrive here. Must not outlive the list.
class CWorkCommands : public CCommandTarget
{
public:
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
    // The Insert key: a new work before the current row, or at the end without one.
    void OnInsertKey();

    // Insert, Delete and Enter anywhere in window act on the works; F5 calls analyse.
    void installShortcuts(QWidget &window, std::function<void()> analyse);

    // Called after every command that changed the document.
    void setDocumentChangedHandler(std::function<void()> handler)
    {
        m_onDocumentChanged = std::move(handler);
    }

private:
    QWidget *dialogParent() const;
    void refill();
    void showNoWorkChosen();

    CWorkListCtrl &m_list;
    CKorimoDoc &m_doc;
    std::function<void()> m_onDocumentChanged;
    std::vector<QPointer<QShortcut>> m_shortcuts;
};

} // namespace korimo

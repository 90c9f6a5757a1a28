#pragma once

#include <QString>

#include <span>
#include <vector>

namespace korimo {

// Who handles a command, in the order commands are offered to their owners.
// Works: the work commands, owned by the work list's command owner.
enum class CCommandOwner { View, Document, Frame, Application, Nobody, Works };

// Everything the menus, the toolbar and the status bar show of one command.
struct CCommandSpec
{
    int id = 0;
    QString menuText;  // with its tab and accelerator text; empty: toolbar only
    QString shortcut;  // portable key text, e.g. "Ctrl+N"; "; " between several; empty: none
    QString statusTip; // shown in the status bar while highlighted
    QString toolTip;   // toolbar tooltip; empty: the plain menu text
    bool hasIcon = false;
    bool checkable = false;
    CCommandOwner owner = CCommandOwner::Nobody;
};

// One drop-down menu of the menu bar; a 0 among the items is a separator.
struct CMenuSpec
{
    QString title;
    std::vector<int> items;
};

// Every command, once.
std::span<const CCommandSpec> CommandSpecs();
// The command with that number, or nullptr.
const CCommandSpec *FindCommand(int id);
// The menu bar, left to right.
std::span<const CMenuSpec> MenuBarSpec();
// The toolbar buttons, left to right; 0 is a separator.
std::span<const int> ToolBarSpec();
// The menu text without its accelerator and mnemonic, e.g. "新建".
QString PlainMenuText(const QString &menuText);

} // namespace korimo

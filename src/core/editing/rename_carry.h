#pragma once

#include <string>
#include <string_view>

namespace korimo {

class WorkList;

// A predecessor text rebuilt item by item, the old name replaced by the new one. Every
// separator becomes ",", empty items between separators stay, a trailing one goes.
std::string RebuildPredecessorText(std::string_view text, std::string_view oldName,
                                   std::string_view newName);

// Rebuilds the predecessor text of every work, so links to the old name follow the rename.
void CarryRename(WorkList &works, std::string_view oldName, std::string_view newName);

} // namespace korimo

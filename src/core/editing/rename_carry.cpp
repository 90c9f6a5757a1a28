/*
 * Carries a work's new name into the predecessor texts that refer to it by name.
 */
#include "core/editing/rename_carry.h"

#include "core/analysis/predecessor_text.h"
#include "core/model/work_list.h"

namespace korimo {

std::string RebuildPredecessorText(std::string_view text, std::string_view oldName,
                                   std::string_view newName)
{
    std::string rebuilt;
    rebuilt.reserve(text.size() + newName.size());
    PredecessorText::forEachName(text, [&](std::string_view name) {
        rebuilt += PredecessorText::kSeparator;
        // Whole items are compared, so renaming "A" leaves "AB" alone.
        rebuilt += name == oldName ? newName : name;
    });
    // Each item was written with a separator before it; the first is dropped here. "A,,B" with A
    // renamed to C becomes ",C,,B", then "C,,B".
    if (!rebuilt.empty())
        rebuilt.erase(0, 1);
    return rebuilt;
}

void CarryRename(WorkList &works, std::string_view oldName, std::string_view newName)
{
    // Every text is rebuilt, named or not, so separators come out uniform everywhere.
    for (CGongZuo &work : works)
        work.m_strPredecessors = RebuildPredecessorText(work.m_strPredecessors, oldName, newName);
}

} // namespace korimo

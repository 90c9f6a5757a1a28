/*
 * Converts between a predecessor text and one flag per work; both directions walk the works in
 * list order, so flag i belongs to work i.
 */
#include "core/editing/predecessor_pick.h"

#include "core/analysis/predecessor_text.h"
#include "core/model/work_list.h"

#include <algorithm>

namespace korimo {

std::vector<bool> TickedWorks(const WorkList &works, std::string_view predecessorText)
{
    // Split once for all works; the views point into predecessorText, which must outlive them.
    const std::vector<std::string_view> items = PredecessorText::splitViews(predecessorText);
    std::vector<bool> ticked;
    ticked.reserve(works.size());
    for (const CGongZuo &work : works)
        ticked.push_back(std::find(items.begin(), items.end(), work.m_strName) != items.end());
    return ticked;
}

std::string PredecessorTextFromTicks(const WorkList &works, const std::vector<bool> &ticked)
{
    std::string text;
    std::size_t row = 0;
    for (const CGongZuo &work : works) {
        // A flag list shorter than the work list counts as unticked for the rest.
        if (row < ticked.size() && ticked[row]) {
            if (!text.empty())
                text += PredecessorText::kSeparator;
            text += work.m_strName;
        }
        ++row;
    }
    return text;
}

} // namespace korimo

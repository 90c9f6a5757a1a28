/*
 * Moves a node by rewriting the row stored in each work that touches it, at either end.
 */
#include "core/editing/node_move.h"

#include "core/model/work_list.h"

namespace korimo {

bool MoveNodeToRow(WorkList &works, std::int32_t node, std::int32_t row)
{
    bool changed = false;
    for (CGongZuo &work : works) {
        // Comparing the row first makes a drop on the same row report no change.
        if (work.m_nEndNode == node && work.m_nRow != row) {
            work.m_nRow = row;
            changed = true;
        }
        if (work.m_nStartNode == node && work.m_nStartRow != row) {
            work.m_nStartRow = row;
            changed = true;
        }
    }
    return changed;
}

} // namespace korimo

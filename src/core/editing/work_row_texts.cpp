/*
 * Builds the strings of a work row through VisitWorkRowCells, whose two callbacks share one index
 * and so fill the cells in visiting order.
 */
#include "core/editing/work_row_texts.h"

namespace korimo {

std::array<std::string, kWorkRowColumns> WorkRowTexts(const CGongZuo &work, bool floatsKnown)
{
    std::array<std::string, kWorkRowColumns> cells;
    std::size_t next = 0;
    VisitWorkRowCells(
        work, floatsKnown, [&](std::string_view text) { cells[next++] = text; },
        [&](std::int32_t number) { cells[next++] = std::to_string(number); });
    return cells;
}

} // namespace korimo

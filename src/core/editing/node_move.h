#pragma once

#include <cstdint>

namespace korimo {

class WorkList;

// Dragging an end node of the double-code network to another row: the end row of
// every work ending at node and the start row of every work starting there become
// row. Returns whether any work changed.
bool MoveNodeToRow(WorkList &works, std::int32_t node, std::int32_t row);

} // namespace korimo

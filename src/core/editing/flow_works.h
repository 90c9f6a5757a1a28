#pragma once

#include <cstddef>
#include <span>

namespace korimo {

class CKorimoDoc;

// "生成流水工作": for the selected works S1..Sn (document order) adds copies named
// name + "-1", each following its source and, past the first, the "-1" copies of its
// source's predecessors. The copies go right after Sn in the order C1..Cn. Marks the
// document modified even when nothing is selected; rows past the end are ignored.
// Returns the number of copies added.
std::size_t GenerateFlowWorks(CKorimoDoc &doc, std::span<const std::size_t> selectedRows);

} // namespace korimo

#pragma once

#include "core/model/expected.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace korimo {

class CGongZuo;
class CKorimoDoc;

// A work with the record's defaults and the name "新工作". Names are not made unique.
std::unique_ptr<CGongZuo> MakeNewWork();

// Appends a new work and marks the document modified; returns its position.
std::size_t AppendNewWork(CKorimoDoc &doc);

// Inserts a new work before the work at the current row. Refuses with "请先选择工作!"
// when there is no current row or no work at that position.
Outcome InsertNewWork(CKorimoDoc &doc, std::optional<std::size_t> currentRow);

// Whether DeleteWorks would act on these rows: refuses when no row names a work.
// The list asks its question only after this passes.
Outcome CheckDeleteSelection(const CKorimoDoc &doc, std::span<const std::size_t> selectedRows);

// Removes the works at the selected rows, adjacent or not, and marks the document modified.
// Rows past the end are ignored; predecessor texts of other works are left as they are.
Outcome DeleteWorks(CKorimoDoc &doc, std::span<const std::size_t> selectedRows);

} // namespace korimo

/*
 * Adds, inserts and removes works in the document's list and sets the modified mark after each
 * change. MakeNewWork builds the work for both adding calls. DeleteWorks repeats
 * CheckDeleteSelection itself, so a caller that asks first and one that does not get the same
 * refusal.
 */
#include "core/editing/work_list_rules.h"

#include "core/editing/editing_texts.h"
#include "core/model/korimo_doc.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace korimo {

std::unique_ptr<CGongZuo> MakeNewWork()
{
    auto work = std::make_unique<CGongZuo>();
    work->m_strName = editing_texts::kNewWorkName;
    return work;
}

std::size_t AppendNewWork(CKorimoDoc &doc)
{
    doc.m_works.append(MakeNewWork());
    doc.SetModifiedFlag();
    return doc.m_works.size() - 1;
}

Outcome InsertNewWork(CKorimoDoc &doc, std::optional<std::size_t> currentRow)
{
    if (!currentRow || !doc.m_works.at(*currentRow))
        return Problem(editing_texts::kSelectWorkFirst);
    doc.m_works.insertBefore(*currentRow, MakeNewWork());
    doc.SetModifiedFlag();
    return Outcome::done();
}

Outcome CheckDeleteSelection(const CKorimoDoc &doc, std::span<const std::size_t> selectedRows)
{
    // One row inside the list is enough: with 3 works, rows {1, 7} pass, while {7} or an empty
    // selection is refused.
    const bool anyWork = std::any_of(selectedRows.begin(), selectedRows.end(),
                                     [&](std::size_t row) { return row < doc.m_works.size(); });
    return anyWork ? Outcome::done() : Problem(editing_texts::kSelectWorkFirst);
}

Outcome DeleteWorks(CKorimoDoc &doc, std::span<const std::size_t> selectedRows)
{
    Outcome check = CheckDeleteSelection(doc, selectedRows);
    if (!check.ok())
        return check;
    // Highest position first, so the positions still to remove keep their meaning.
    std::vector<std::size_t> rows(selectedRows.begin(), selectedRows.end());
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // Sorting put equal rows side by side. Without this step {2, 2} would remove the work at 2 and
    // then the one that moved up into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (std::size_t row : rows)
        doc.m_works.removeAt(row);
    doc.SetModifiedFlag();
    return Outcome::done();
}

} // namespace korimo

/*
 * Builds a follow-up copy of each selected work and inserts the copies as one block after the last
 * selected row. GenerateFlowWorks cleans up the selection, and FlowCopyOf makes each copy and its
 * predecessor text.
 */
#include "core/editing/flow_works.h"

#include "core/analysis/predecessor_text.h"
#include "core/model/korimo_doc.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace korimo {

namespace {

constexpr std::string_view kCopySuffix = "-1";

// With linking on, source "B" with predecessor "A" gives "B-1" with predecessors "B,A-1"; with it
// off, just "B". Only name, duration, predecessors and resources are set; other fields keep their
// defaults.
std::unique_ptr<CGongZuo> FlowCopyOf(const CGongZuo &source, bool linkPredecessorCopies)
{
    auto copy = std::make_unique<CGongZuo>();
    copy->m_strName = source.m_strName + std::string(kCopySuffix);
    copy->m_nDuration = source.m_nDuration;
    copy->m_strPredecessors = source.m_strName;
    if (linkPredecessorCopies) {
        PredecessorText::forEachName(source.m_strPredecessors, [&](std::string_view name) {
            std::string predecessorCopy = std::string(name) + std::string(kCopySuffix);
            // A source that is itself the copy of a predecessor would name itself again.
            if (predecessorCopy != source.m_strName) {
                copy->m_strPredecessors += PredecessorText::kSeparator;
                copy->m_strPredecessors += predecessorCopy;
            }
        });
    }
    copy->m_resources = source.m_resources;
    return copy;
}

} // namespace

std::size_t GenerateFlowWorks(CKorimoDoc &doc, std::span<const std::size_t> selectedRows)
{
    std::vector<std::size_t> rows;
    std::copy_if(selectedRows.begin(), selectedRows.end(), std::back_inserter(rows),
                 [&](std::size_t row) { return row < doc.m_works.size(); });
    // Sorting gives document order whatever the order of selection, and std::unique needs it to
    // find repeated rows, which would otherwise be copied twice.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    if (!rows.empty()) {
        // All copies are made before any is inserted, so positions keep their meaning.
        std::vector<std::unique_ptr<CGongZuo>> copies;
        copies.reserve(rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k)
            copies.push_back(FlowCopyOf(doc.m_works[rows[k]], k > 0));
        // Advancing the position with each insertion keeps the copies in order: rows 2 and 4 put
        // them at 5 and 6.
        std::size_t insertAt = rows.back() + 1;
        for (auto &copy : copies)
            doc.m_works.insertBefore(insertAt++, std::move(copy));
    }
    doc.SetModifiedFlag();
    return rows.size();
}

} // namespace korimo

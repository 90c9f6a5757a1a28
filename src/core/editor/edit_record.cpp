/*
 * Replays a recorded edit on the document in either direction, and merges a later in-place edit
 * into an earlier record. Both directions share the two list helpers, which rely on the record's
 * positions being ascending. Redo removes, inserts and then revises; undo walks the same steps
 * backwards, so that each stored position meets the list it was counted in.
 */
#include "core/editor/edit_record.h"

#include "core/model/korimo_doc.h"

#include <algorithm>
#include <memory>

namespace korimo {

namespace {

void removeAll(WorkList &works, const std::vector<CPlacedWork> &placed)
{
    // Highest first, so the positions still to go keep their meaning.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        works.removeAt(it->m_nPos);
}

void insertAll(WorkList &works, const std::vector<CPlacedWork> &placed)
{
    // Lowest first: positions are counted in the finished list, so the works ahead of an entry
    // must already be in place. Entries at 2 and 3 end up side by side in that order.
    for (const CPlacedWork &entry : placed)
        works.insertBefore(entry.m_nPos, std::make_unique<CGongZuo>(entry.m_work));
}

} // namespace

bool CEditRecord::absorb(const CEditRecord &later)
{
    // Positions in the two records mean the same works only while neither adds or removes any. A
    // refusal leaves this record as it was.
    if (!m_removed.empty() || !m_inserted.empty() || !later.m_removed.empty() ||
        !later.m_inserted.empty() || m_particularsBefore || later.m_particularsBefore ||
        m_checksBefore || later.m_checksBefore)
        return false;
    for (const CWorkRevision &revision : later.m_revised) {
        const auto it = std::lower_bound(
            m_revised.begin(), m_revised.end(), revision.m_nPos,
            [](const CWorkRevision &entry, std::size_t pos) { return entry.m_nPos < pos; });
        // The earlier m_before stays, so one undo goes back past all the merged moves: 3 to 5,
        // then 5 to 8, becomes 3 to 8.
        if (it != m_revised.end() && it->m_nPos == revision.m_nPos)
            it->m_after = revision.m_after;
        else
            m_revised.insert(it, revision);
    }
    m_change.include(later.m_change);
    return true;
}

void ApplyForward(const CEditRecord &record, CKorimoDoc &doc)
{
    removeAll(doc.m_works, record.m_removed);
    insertAll(doc.m_works, record.m_inserted);
    for (const CWorkRevision &revision : record.m_revised)
        doc.m_works[revision.m_nPos] = revision.m_after;
    if (record.m_particularsAfter)
        RestoreParticulars(*record.m_particularsAfter, doc);
    if (record.m_checksAfter)
        doc.m_progressChecks = *record.m_checksAfter;
    doc.SetModifiedFlag(true);
}

void ApplyBackward(const CEditRecord &record, CKorimoDoc &doc)
{
    if (record.m_checksBefore)
        doc.m_progressChecks = *record.m_checksBefore;
    if (record.m_particularsBefore)
        RestoreParticulars(*record.m_particularsBefore, doc);
    for (const CWorkRevision &revision : record.m_revised)
        doc.m_works[revision.m_nPos] = revision.m_before;
    removeAll(doc.m_works, record.m_inserted);
    insertAll(doc.m_works, record.m_removed);
    // Counted as a change for watchers, then the mark the edit found.
    doc.SetModifiedFlag(true);
    doc.SetModifiedFlag(record.m_bWasModified);
}

} // namespace korimo

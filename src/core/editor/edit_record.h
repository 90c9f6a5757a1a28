#pragma once

#include "core/editor/document_change.h"
#include "core/editor/project_particulars.h"
#include "core/model/gong_zuo.h"
#include "core/model/progress_check.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

class CKorimoDoc;

// A work and its position in the list.
struct CPlacedWork
{
    std::size_t m_nPos = 0;
    CGongZuo m_work;
};

// A work changed in place: its position and its whole record before and after.
struct CWorkRevision
{
    std::size_t m_nPos = 0;
    CGongZuo m_before;
    CGongZuo m_after;
};

// What undoes and redoes one edit, as values: nothing in it points into the
// document. Going forward, the removed works leave (positions before the edit), the
// inserted ones arrive (positions after it), then the revisions take their after
// values; going back runs the same steps in reverse.
struct CEditRecord
{
    std::string m_strName;                // the command's name, "修改工作"
    std::vector<CPlacedWork> m_removed;   // ascending positions
    std::vector<CPlacedWork> m_inserted;  // ascending positions
    std::vector<CWorkRevision> m_revised; // ascending positions
    std::optional<CProjectParticulars> m_particularsBefore;
    std::optional<CProjectParticulars> m_particularsAfter;
    // The progress checks as a whole, when the edit replaced them.
    std::optional<std::vector<CProgressCheck>> m_checksBefore;
    std::optional<std::vector<CProgressCheck>> m_checksAfter;
    bool m_bWasModified = false; // the document's mark before the edit
    CDocumentChange m_change;

    // Takes a later edit of the same works into this one (successive moves of one
    // dragged node); only for records that revise works in place.
    bool absorb(const CEditRecord &later);
};

// Puts the document into the state after (redo) or before (undo) the edit.
void ApplyForward(const CEditRecord &record, CKorimoDoc &doc);
void ApplyBackward(const CEditRecord &record, CKorimoDoc &doc);

} // namespace korimo

/*
 * Copies a work's input fields into an edit, checks the edit and writes it back whole.
 * ApplyWorkEdit runs CheckWorkEdit before its first write, so a refused edit leaves the work and
 * the document as they were. A rename is carried into the predecessor texts last, once the work
 * holds its new fields.
 */
#include "core/editing/work_edit.h"

#include "core/analysis/predecessor_text.h"
#include "core/editing/editing_texts.h"
#include "core/editing/rename_carry.h"
#include "core/model/korimo_doc.h"

namespace korimo {

WorkEdit WorkEditOf(const CGongZuo &work)
{
    return {work.m_strName, work.m_nDuration, work.m_strPredecessors, work.m_nDelay,
            work.m_resources};
}

bool NameHasComma(std::string_view name)
{
    return name.find(',') != std::string_view::npos ||
           name.find(PredecessorText::kFullWidthComma) != std::string_view::npos;
}

WorkEditCheck CheckWorkEdit(const CKorimoDoc &doc, const CGongZuo &work, const WorkEdit &edit)
{
    const auto refused = [](const char *message, WorkField field) {
        return WorkEditCheck{Problem(message), field};
    };
    const bool renamed = edit.m_strName != work.m_strName;
    if (renamed && NameHasComma(edit.m_strName))
        return refused(editing_texts::kNameWithComma, WorkField::Name);
    // The lookup would find the work itself under an unchanged name, so without the renamed test
    // an edit of the duration alone would be refused as a duplicate.
    if (renamed && doc.m_works.findByName(edit.m_strName))
        return refused(editing_texts::kDuplicateName, WorkField::Name);
    if (edit.m_nDuration < 0)
        return refused(editing_texts::kNegativeDuration, WorkField::Duration);
    if (edit.m_nDelay < 0)
        return refused(editing_texts::kNegativeDelay, WorkField::Delay);
    return {};
}

Outcome ApplyWorkEdit(CKorimoDoc &doc, CGongZuo &work, const WorkEdit &edit)
{
    WorkEditCheck check = CheckWorkEdit(doc, work, edit);
    if (!check.m_outcome.ok())
        return std::move(check.m_outcome);
    const bool renamed = edit.m_strName != work.m_strName;

    // Kept as a copy because the next line overwrites the name that CarryRename has to look for.
    const std::string oldName = work.m_strName;
    work.m_strName = edit.m_strName;
    work.m_nDuration = edit.m_nDuration;
    work.m_strPredecessors = edit.m_strPredecessors;
    work.m_nDelay = edit.m_nDelay;
    doc.SetModifiedFlag();
    work.m_resources = edit.m_resources;
    if (renamed)
        CarryRename(doc.m_works, oldName, edit.m_strName);
    return Outcome::done();
}

} // namespace korimo

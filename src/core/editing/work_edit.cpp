#include "core/editing/work_edit.h"

#include "core/editing/editing_texts.h"
#include "core/editing/rename_carry.h"
#include "core/model/korimo_doc.h"

namespace korimo {

WorkEdit WorkEditOf(const CGongZuo &work)
{
    return {work.m_strName, work.m_nDuration, work.m_strPredecessors, work.m_nDelay,
            work.m_resources};
}

Outcome ApplyWorkEdit(CKorimoDoc &doc, CGongZuo &work, const WorkEdit &edit)
{
    const bool renamed = edit.m_strName != work.m_strName;
    if (renamed && doc.m_works.findByName(edit.m_strName))
        return Problem(editing_texts::kDuplicateName);
    if (edit.m_nDuration < 0)
        return Problem(editing_texts::kNegativeDuration);
    if (edit.m_nDelay < 0)
        return Problem(editing_texts::kNegativeDelay);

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

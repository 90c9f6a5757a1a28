#pragma once

#include "core/model/expected.h"
#include "core/model/resource_use.h"

#include <cstdint>
#include <string>

namespace korimo {

class CGongZuo;
class CKorimoDoc;

// What the work dialog edits: a copy of the work's input fields.
struct WorkEdit
{
    std::string m_strName;
    std::int32_t m_nDuration = 0;
    std::string m_strPredecessors;
    std::int32_t m_nDelay = 0;
    ResourceList m_resources;
};

WorkEdit WorkEditOf(const CGongZuo &work);

// The confirmed work dialog. Tests in this order, the first failure refusing the whole
// edit: a changed name that another work bears, a negative duration, a negative delay.
// Otherwise writes the fields and resources into the work, marks the document modified
// (even when nothing differs) and carries a rename into every predecessor text.
Outcome ApplyWorkEdit(CKorimoDoc &doc, CGongZuo &work, const WorkEdit &edit);

} // namespace korimo

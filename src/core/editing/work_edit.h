#pragma once

#include "core/model/expected.h"
#include "core/model/resource_use.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// The input fields of a work, for pointing at the one a refusal is about.
enum class WorkField { Name, Duration, Predecessors, Delay };

struct WorkEditCheck
{
    Outcome m_outcome = Outcome::done();
    WorkField m_field = WorkField::Name; // the offending field when refused
};

// Whether ApplyWorkEdit would take the edit, and if not, why and about which field.
WorkEditCheck CheckWorkEdit(const CKorimoDoc &doc, const CGongZuo &work, const WorkEdit &edit);

// Whether a name may be given to a work: a comma of either width would split it in
// every predecessor text that names it. Names already stored are left alone.
bool NameHasComma(std::string_view name);

// The confirmed work dialog. Tests in this order, the first failure refusing the whole
// edit: a changed name holding a comma, a changed name that another work bears, a
// negative duration, a negative delay.
// Otherwise writes the fields and resources into the work, marks the document modified
// (even when nothing differs) and carries a rename into every predecessor text.
Outcome ApplyWorkEdit(CKorimoDoc &doc, CGongZuo &work, const WorkEdit &edit);

} // namespace korimo

#pragma once

#include "core/model/korimo_doc.h"

#include <initializer_list>
#include <utility>

namespace korimo {

// Appends named works with their predecessor texts.
inline void addWorks(CKorimoDoc &doc,
                     std::initializer_list<std::pair<const char *, const char *>> works)
{
    for (const auto &[name, predecessors] : works) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = name;
        work.m_strPredecessors = predecessors;
    }
}

} // namespace korimo

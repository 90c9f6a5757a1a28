/*
 * Collects one text per work, in document order, so that a test can compare all names or
 * predecessor texts of a document with one literal list. The lists are copies and ignore later
 * edits.
 */
#pragma once

#include "core/model/korimo_doc.h"
#include "support/work_fixtures.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace korimo {

inline std::vector<std::string> namesOf(const CKorimoDoc &doc)
{
    std::vector<std::string> names;
    for (const CGongZuo &work : doc.m_works)
        names.push_back(work.m_strName);
    return names;
}

inline std::vector<std::string> predecessorsOf(const CKorimoDoc &doc)
{
    std::vector<std::string> texts;
    for (const CGongZuo &work : doc.m_works)
        texts.push_back(work.m_strPredecessors);
    return texts;
}

using Names = std::vector<std::string>;

} // namespace korimo

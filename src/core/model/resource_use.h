#pragma once

#include <string>
#include <vector>

namespace korimo {

// One resource: an entry of a work's resource list (m_fAmount is the amount used)
// or of the project's resource library (m_fAmount is the show flag, nonzero = shown).
struct ResourceUse
{
    std::string m_strCode;
    std::string m_strName;
    std::string m_strUnit;
    float m_fPrice = 0.0f;
    std::string m_strCategory;
    float m_fAmount = 0.0f;

    bool operator==(const ResourceUse &) const = default;
};

using ResourceList = std::vector<ResourceUse>;

} // namespace korimo

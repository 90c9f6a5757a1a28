#pragma once

#include "core/model/work_list.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Works by name, for resolving predecessor names in constant time. A name is known by
// the position of its first work (its name id); the works sharing it are chained in
// list order. The index reads the list it was built from, which must not change.
class CWorkNameIndex
{
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    explicit CWorkNameIndex(const WorkList &works);

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_first.size()); }
    // Position of the first work named name, or kNone.
    std::uint32_t find(std::string_view name) const;
    // Name id of the work at pos: the first work bearing the same name.
    std::uint32_t nameId(std::uint32_t pos) const { return m_first[pos]; }
    // The next work after pos, in list order, with the same name, or kNone.
    std::uint32_t nextSameName(std::uint32_t pos) const { return m_next[pos]; }

private:
    std::string_view nameAt(std::uint32_t pos) const { return m_works[pos].m_strName; }

    const WorkList &m_works;
    std::vector<std::uint32_t> m_slots; // open addressing; name ids, kNone = empty
    std::vector<std::uint32_t> m_first;
    std::vector<std::uint32_t> m_next;
};

#pragma once

#include "core/model/work_list.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korimo {

// Works by name, for resolving predecessor names in constant time. A name is known by
// the position of its first work (its name id); the works sharing it are chained in
// list order. The index views the names of the list it was built from, which must
// not change while the index is used.
class CWorkNameIndex
{
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    explicit CWorkNameIndex(const WorkList &works);
    // From views of the works' names by list position, gathered by a caller that
    // walks the records anyway.
    explicit CWorkNameIndex(std::vector<std::string_view> names);

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_first.size()); }
    // Position of the first work named name, or kNone.
    std::uint32_t find(std::string_view name) const { return find(name, hashOf(name)); }
    // find for many names at once: ids[k] = find(names[k]). The table and the names
    // are far larger than a cache, so the loads of a batch are started together first.
    void findAll(std::span<const std::string_view> names, std::span<std::uint32_t> ids) const;
    std::string_view nameOf(std::uint32_t pos) const { return m_names[pos]; }
    // Name id of the work at pos: the first work bearing the same name.
    std::uint32_t nameId(std::uint32_t pos) const { return m_first[pos]; }
    // The next work after pos, in list order, with the same name, or kNone.
    std::uint32_t nextSameName(std::uint32_t pos) const { return m_next[pos]; }

private:
    // A slot holds a name id and a few bits of its hash, so that most probes that
    // miss never touch the name itself.
    struct Slot
    {
        std::uint32_t m_nId = kNone;
        std::uint32_t m_nTag = 0;
    };

    static std::size_t hashOf(std::string_view name);
    std::size_t home(std::size_t hash) const { return hash & (m_slots.size() - 1); }
    std::size_t probe(std::string_view name, std::size_t hash) const;
    std::uint32_t find(std::string_view name, std::size_t hash) const
    {
        return m_slots[probe(name, hash)].m_nId;
    }

    std::vector<std::string_view> m_names; // views of the works' names, by position
    std::vector<Slot> m_slots;             // open addressing
    std::vector<std::uint32_t> m_first;
    std::vector<std::uint32_t> m_next;
};

} // namespace korimo

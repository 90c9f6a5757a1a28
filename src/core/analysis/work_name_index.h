#pragma once

#include "core/model/work_list.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korimo {

// Works by name, for resolving predecessor names in constant time. A name is known by
// the position of its first work (its name id); the works sharing it are chained in
// list order. The index keeps its own copy of every distinct name, packed one after
// another with its length and id, so that a look-up reads one slot and one packed
// entry instead of a work record and a string elsewhere on the heap.
class CWorkNameIndex
{
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    explicit CWorkNameIndex(const WorkList &works);
    // From views of the works' names by list position, gathered by a caller that
    // walks the records anyway. The views need not outlive the constructor.
    explicit CWorkNameIndex(std::span<const std::string_view> names);

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_first.size()); }
    // Position of the first work named name, or kNone.
    std::uint32_t find(std::string_view name) const { return find(name, hashOf(name)); }
    // find for many names at once: ids[k] = find(names[k]). The table and the names
    // are far larger than a cache, so the loads of a batch are started together first.
    void findAll(std::span<const std::string_view> names, std::span<std::uint32_t> ids) const;
    // The name of the work at pos, as packed in the index.
    std::string_view nameOf(std::uint32_t pos) const { return entryName(m_entryOf[m_first[pos]]); }
    // Name id of the work at pos: the first work bearing the same name.
    std::uint32_t nameId(std::uint32_t pos) const { return m_first[pos]; }
    // The next work after pos, in list order, with the same name, or kNone.
    std::uint32_t nextSameName(std::uint32_t pos) const { return m_next[pos]; }
    // Starts loading the name id and the next work of the same name of pos.
    void prefetch(std::uint32_t pos) const
    {
        __builtin_prefetch(&m_first[pos]);
        __builtin_prefetch(&m_next[pos]);
    }
    // The last work, in list order, bearing the name id.
    std::uint32_t lastOfName(std::uint32_t id) const { return m_last[id]; }

    static std::uint64_t hashOf(std::string_view name);
    // a == b, for the short texts names are.
    static bool sameName(std::string_view a, std::string_view b);

private:
    // A slot holds a few bits of a name's hash and where its packed entry begins, so
    // that most probes that miss never touch the name itself.
    struct Slot
    {
        std::uint32_t m_nTag = 0; // never 0 in a used slot
        std::uint32_t m_nEntry = 0;
    };
    // A packed entry: the name id, the length, then the bytes, padded to a whole word.
    static constexpr std::size_t kEntryHeader = 2;

    std::size_t home(std::uint64_t hash) const { return hash & (m_slots.size() - 1); }
    std::uint32_t find(std::string_view name, std::uint64_t hash) const;
    // Packs name as a new entry and returns where it begins.
    std::uint32_t addEntry(std::uint32_t id, std::string_view name);
    std::string_view entryName(std::uint32_t entry) const
    {
        return {reinterpret_cast<const char *>(m_entries.data() + entry + kEntryHeader),
                m_entries[entry + 1]};
    }
    void prefetchEntry(std::uint32_t entry) const { __builtin_prefetch(&m_entries[entry]); }

    std::vector<Slot> m_slots;            // open addressing, linear probing
    std::vector<std::uint32_t> m_entries; // packed entries, in 4-byte units
    std::vector<std::uint32_t> m_entryOf; // packed entry of each name id
    std::vector<std::uint32_t> m_first;
    std::vector<std::uint32_t> m_next;
    std::vector<std::uint32_t> m_last;
};

} // namespace korimo

/*
 * Finds the first work with a given name through an open-addressing hash table. Each 64-bit slot
 * holds the hash's upper half as a tag and the work's position plus one; zero marks a free slot.
 */
#include "core/drawing/first_by_name.h"

#include "core/model/work_list.h"

#include <bit>
#include <functional>

namespace korimo {

namespace {

std::uint64_t hashOf(std::string_view name)
{
    return std::hash<std::string_view>{}(name);
}

std::uint64_t tagOf(std::uint64_t hash)
{
    return hash >> 32 << 32;
}

} // namespace

CFirstByName::CFirstByName(const WorkList &works) : m_works(works)
{
    // At most half full, so probes stay short.
    const std::uint64_t size = std::bit_ceil(std::uint64_t{works.size()} * 2 + 2);
    // The size is a power of two, so the mask replaces a modulo: 3 works give 8 slots. Even an
    // empty list gets 2, and the free slot ends every probe.
    m_slots.assign(size, 0);
    m_nMask = size - 1;
    for (std::size_t i = 0; i < works.size(); ++i) {
        const std::string_view name = works[i].m_strName;
        const std::uint64_t hash = hashOf(name);
        const std::uint64_t tag = tagOf(hash);
        for (std::uint64_t slot = hash & m_nMask;; slot = (slot + 1) & m_nMask) {
            const std::uint64_t entry = m_slots[slot];
            if (entry == 0) {
                m_slots[slot] = tag | (i + 1);
                break;
            }
            // The tag is compared first, so most other names are passed over without reading their
            // text.
            if ((entry & ~0xffffffffULL) == tag &&
                works[(entry & 0xffffffffULL) - 1].m_strName == name)
                break; // an earlier work has the name
        }
    }
}

std::uint32_t CFirstByName::Find(std::string_view name) const
{
    const std::uint64_t hash = hashOf(name);
    const std::uint64_t tag = tagOf(hash);
    for (std::uint64_t slot = hash & m_nMask;; slot = (slot + 1) & m_nMask) {
        const std::uint64_t entry = m_slots[slot];
        // Nothing is ever removed, so a free slot proves the name absent.
        if (entry == 0)
            return kNone;
        const std::uint64_t position = (entry & 0xffffffffULL) - 1;
        if ((entry & ~0xffffffffULL) == tag && m_works[position].m_strName == name)
            return static_cast<std::uint32_t>(position);
    }
}

} // namespace korimo

#include "core/analysis/work_name_index.h"

#include <bit>
#include <functional>

namespace {

std::size_t slotOf(std::string_view name, std::size_t mask)
{
    return std::hash<std::string_view>{}(name) & mask;
}

} // namespace

CWorkNameIndex::CWorkNameIndex(const WorkList &works)
    : m_works(works)
{
    const auto count = static_cast<std::uint32_t>(works.size());
    // At most half full, so a probe sequence stays short.
    m_slots.assign(std::bit_ceil(std::size_t{2} * count + 2), kNone);
    m_first.resize(count);
    m_next.assign(count, kNone);
    std::vector<std::uint32_t> last(count, kNone);
    const std::size_t mask = m_slots.size() - 1;
    for (std::uint32_t pos = 0; pos < count; ++pos) {
        const std::string_view name = nameAt(pos);
        std::size_t slot = slotOf(name, mask);
        while (m_slots[slot] != kNone && nameAt(m_slots[slot]) != name)
            slot = (slot + 1) & mask;
        if (m_slots[slot] == kNone) {
            m_slots[slot] = pos;
            m_first[pos] = pos;
        } else {
            const std::uint32_t id = m_slots[slot];
            m_first[pos] = id;
            m_next[last[id]] = pos;
        }
        last[m_first[pos]] = pos;
    }
}

std::uint32_t CWorkNameIndex::find(std::string_view name) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = slotOf(name, mask);; slot = (slot + 1) & mask) {
        const std::uint32_t id = m_slots[slot];
        if (id == kNone || nameAt(id) == name)
            return id;
    }
}

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace korimo {

class WorkList;

// The first work of each name, as a walk of the list would find it: the link from a
// predecessor text to the work it names. One flat table probed in place, so that a
// million names are found without a heap node per name.
class CFirstByName
{
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // Keeps a reference to works, which must outlive it unchanged.
    explicit CFirstByName(const WorkList &works);

    // The position of the first work called name, or kNone.
    std::uint32_t Find(std::string_view name) const;

private:
    const WorkList &m_works;
    // Per slot the upper half of the name's hash and the position plus one; 0 is free.
    std::vector<std::uint64_t> m_slots;
    std::uint64_t m_nMask = 0;
};

} // namespace korimo

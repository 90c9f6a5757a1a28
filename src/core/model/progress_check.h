#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korimo {

// What the planner found for one work at a check: a percent complete (0..100) or the
// working days still needed (尚需作业时间).
struct ProgressEntry
{
    enum class Kind { Percent, Remaining };

    // The work is named by its list position and its name together: names can repeat,
    // and a position alone would silently pass the entry on to another work after an
    // insert or a delete.
    std::uint32_t m_nWork = 0;
    std::string m_strWork;
    Kind m_kind = Kind::Percent;
    std::int32_t m_nValue = 0;

    bool operator==(const ProgressEntry &) const = default;
};

// One progress check (检查日期): its date, how its front line is drawn, and the
// entries made for it. Kept beside the project file, never inside it.
struct CProgressCheck
{
    static constexpr std::uint32_t kDefaultColour = 0xFF0000; // 0xRRGGBB, red

    std::int64_t m_nDate = 0; // whole date, days since 1899-12-30
    std::uint32_t m_nColour = kDefaultColour;
    bool m_bVisible = true;
    std::vector<ProgressEntry> m_entries;

    bool operator==(const CProgressCheck &) const = default;
};

} // namespace korimo

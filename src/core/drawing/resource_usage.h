#pragma once

#include "core/model/resource_use.h"
#include "core/model/work_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

// The resource whose consumption curve the Gantt chart draws.
struct ShownResource
{
    std::string m_strCode;
    std::string m_strTitle;    // name followed by "消耗曲线"
    std::string m_strUnitText; // "单位:" followed by the unit
};

// The first library record whose show flag is nonzero; nullopt when there is none or
// when that record has an empty code (the curve is then not drawn at all).
std::optional<ShownResource> FindShownResource(const ResourceList &library);

// Amount of one resource used per day by the analysed works. Each work with an entry of
// that code (the first one counts) spreads amount / (LF - ES) on every day from ES to LF
// inclusive, accumulated in single precision in work-list order. A work with LF = ES puts
// its whole amount on that day. Any day number is representable: values are kept per run
// of days with the same covering works, so no work is lost and nothing is indexed out of
// range however far its days lie from the project start.
class CResourceUsage
{
public:
    CResourceUsage(const WorkList &works, std::string_view code);

    float Daily(std::int64_t day) const;
    // The largest value any day reached while the works were added, 0 at least.
    float Peak() const { return m_fPeak; }

private:
    std::vector<std::int64_t> m_runStart; // sorted; run i covers [m_runStart[i], m_runStart[i + 1])
    std::vector<float> m_runValue;
    float m_fPeak = 0.0f;
};

} // namespace korimo

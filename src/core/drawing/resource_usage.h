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

class CWorkingCalendar;

// Amount of one resource used per day by the analysed works; each work with an entry
// of that code (the first one counts) spreads its amount evenly, so that its days add
// up to the amount:
// - by default over every day from its earliest start to its latest finish inclusive;
// - with a calendar (资源曲线按最早时间), over the working days of its Gantt bar, the
//   days after its earliest start up to its earliest finish; a work whose bar holds no
//   working day adds nothing, and rest days use nothing.
// A day's value is the sum of its works' shares, rounded once to single precision.
// The table is built from start and end marks with one running sum, in time linear in
// the works plus the days they cover; works far apart cost sorted marks instead. Any
// day number is representable: values are kept per run of days with the same covering
// works, so nothing is indexed out of range however far its days lie from the start.
class CResourceUsage
{
public:
    CResourceUsage(const WorkList &works, std::string_view code);
    CResourceUsage(const WorkList &works, std::string_view code, const CWorkingCalendar &bars);

    float Daily(std::int64_t day) const;
    // The largest value of any day, 0 at least.
    float Peak() const { return m_fPeak; }

    // One work's share: rate on every day from first to last inclusive.
    struct Spread;

private:
    void build(const std::vector<Spread> &spreads);

    const CWorkingCalendar *m_pBars = nullptr; // rest days use nothing when set
    std::vector<std::int64_t> m_runStart; // sorted; run i covers [m_runStart[i], m_runStart[i + 1])
    std::vector<float> m_runValue;
    float m_fPeak = 0.0f;
};

} // namespace korimo

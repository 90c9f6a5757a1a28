#include "core/drawing/resource_usage.h"

#include <algorithm>
#include <cmath>

namespace korimo {

std::optional<ShownResource> FindShownResource(const ResourceList &library)
{
    const auto shown = std::find_if(library.begin(), library.end(),
                                    [](const ResourceUse &r) { return r.m_fAmount != 0.0f; });
    if (shown == library.end() || shown->m_strCode.empty())
        return std::nullopt;
    return ShownResource{shown->m_strCode, shown->m_strName + "消耗曲线",
                         "单位:" + shown->m_strUnit};
}

namespace {

struct Spread
{
    std::int64_t first = 0;
    std::int64_t last = 0;
    float rate = 0.0f;
};

std::vector<Spread> SpreadsOf(const WorkList &works, std::string_view code)
{
    std::vector<Spread> spreads;
    for (const CGongZuo &work : works) {
        const auto entry =
            std::find_if(work.m_resources.begin(), work.m_resources.end(),
                         [code](const ResourceUse &r) { return r.m_strCode == code; });
        if (entry == work.m_resources.end() || work.m_nEarlyStart > work.m_nLateFinish)
            continue;
        const std::int64_t days = std::int64_t{work.m_nLateFinish} - work.m_nEarlyStart;
        const float rate =
            days == 0 ? entry->m_fAmount : entry->m_fAmount / static_cast<float>(days);
        // A non-finite amount from a file has no height to draw.
        if (std::isfinite(rate))
            spreads.push_back({work.m_nEarlyStart, work.m_nLateFinish, rate});
    }
    return spreads;
}

} // namespace

CResourceUsage::CResourceUsage(const WorkList &works, std::string_view code)
{
    const std::vector<Spread> spreads = SpreadsOf(works, code);
    for (const Spread &s : spreads) {
        m_runStart.push_back(s.first);
        m_runStart.push_back(s.last + 1);
    }
    std::sort(m_runStart.begin(), m_runStart.end());
    m_runStart.erase(std::unique(m_runStart.begin(), m_runStart.end()), m_runStart.end());
    m_runValue.assign(m_runStart.size(), 0.0f);

    // Every day of a run sees the same additions in the same order as a per-day table
    // would, so the values and the peak are those of that table, at a cost bounded by
    // the runs rather than by the days a work spans.
    for (const Spread &s : spreads) {
        const auto begin = std::lower_bound(m_runStart.begin(), m_runStart.end(), s.first);
        const auto end = std::lower_bound(begin, m_runStart.end(), s.last + 1);
        for (auto it = begin; it != end; ++it) {
            float &value = m_runValue[static_cast<std::size_t>(it - m_runStart.begin())];
            value += s.rate;
            if (value > m_fPeak)
                m_fPeak = value;
        }
    }
}

float CResourceUsage::Daily(std::int64_t day) const
{
    const auto after = std::upper_bound(m_runStart.begin(), m_runStart.end(), day);
    if (after == m_runStart.begin())
        return 0.0f;
    return m_runValue[static_cast<std::size_t>(after - m_runStart.begin() - 1)];
}

} // namespace korimo

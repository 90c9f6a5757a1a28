#include "core/analysis/time_parameters.h"

#include "core/analysis/day_arithmetic.h"

#include <algorithm>
#include <limits>

namespace korimo {

namespace {

constexpr std::uint32_t kNone = CWorkNameIndex::kNone;

} // namespace

WorkTimes::WorkTimes(std::size_t count) : m_duration(count), m_delay(count)
{
    m_earlyStart.resize(count);
    m_earlyFinish.resize(count);
    m_lateStart.resize(count);
    m_lateFinish.resize(count);
    m_critical.resize(count);
    m_finalPred.assign(count, kNone);
}

void WorkTimes::store(std::uint32_t pos, CGongZuo &work, const CWorkNameIndex &names) const
{
    work.m_nEarlyStart = m_earlyStart[pos];
    work.m_nEarlyFinish = m_earlyFinish[pos];
    work.m_nLateStart = m_lateStart[pos];
    work.m_nLateFinish = m_lateFinish[pos];
    work.m_bCritical = m_critical[pos];
    if (m_finalPred[pos] == kNone)
        work.m_strFinalPred.clear();
    else
        work.m_strFinalPred = names.nameOf(m_finalPred[pos]);
}

void computeEarliestTimes(WorkTimes &times, const CWorkNameIndex &names,
                          const CPredecessorGraph &graph, std::span<const std::uint32_t> order,
                          CSpanTable &spans)
{
    const auto &finish = times.m_earlyFinish;
    // The first work of a name with the greatest earliest finish, found once per name:
    // all works of a name precede every work that names it.
    std::vector<std::uint32_t> bestOfName(names.size(), kNone);
    auto best = [&](std::uint32_t id) {
        std::uint32_t &found = bestOfName[id];
        if (found == kNone) {
            found = id;
            for (std::uint32_t pos = names.nextSameName(id); pos != kNone;
                 pos = names.nextSameName(pos)) {
                if (finish[pos] > finish[found])
                    found = pos;
            }
        }
        return found;
    };

    for (std::uint32_t pos : order) {
        std::uint32_t chosen = kNone;
        for (std::uint32_t id : graph.predecessorNames(pos)) {
            const std::uint32_t candidate = best(id);
            if (chosen == kNone || finish[candidate] > finish[chosen])
                chosen = candidate;
        }
        times.m_finalPred[pos] = chosen;
        const std::int32_t start = chosen == kNone ? 0 : finish[chosen];
        times.m_earlyStart[pos] = start;
        times.m_earlyFinish[pos] = saturateDay(
            std::int64_t{start} + times.m_delay[pos] +
            spans.span(start, times.m_duration[pos], CWorkingCalendar::Direction::Forward));
    }
}

void computeLatestTimes(WorkTimes &times, const CWorkNameIndex &names,
                        const CPredecessorGraph &graph, std::span<const std::uint32_t> order,
                        CSpanTable &spans, std::int32_t totalDuration)
{
    constexpr std::int64_t kUnknown = std::numeric_limits<std::int64_t>::max();
    // Works sharing a name share their successors, so the minimum is kept per name.
    std::vector<std::int64_t> earliestLateStartOfName(names.size(), kUnknown);

    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const std::uint32_t pos = *it;
        const std::uint32_t id = names.nameId(pos);
        const auto successors = graph.successors(id);
        const std::int64_t delay = times.m_delay[pos];
        const std::int32_t duration = times.m_duration[pos];
        if (!successors.empty()) {
            std::int64_t &lateFinish = earliestLateStartOfName[id];
            if (lateFinish == kUnknown) {
                for (std::uint32_t successor : successors)
                    lateFinish = std::min<std::int64_t>(lateFinish, times.m_lateStart[successor]);
            }
            times.m_lateFinish[pos] = saturateDay(lateFinish);
            times.m_lateStart[pos] = saturateDay(
                lateFinish - delay -
                spans.span(lateFinish, duration, CWorkingCalendar::Direction::Backward));
            times.m_critical[pos] = times.m_lateStart[pos] == times.m_earlyStart[pos] ? 1 : 0;
        } else if (times.m_earlyFinish[pos] == totalDuration) {
            times.m_critical[pos] = 1;
            times.m_lateStart[pos] = times.m_earlyStart[pos];
            times.m_lateFinish[pos] = times.m_earlyFinish[pos];
        } else {
            times.m_critical[pos] = 0;
            times.m_lateFinish[pos] = totalDuration;
            times.m_lateStart[pos] = saturateDay(
                totalDuration -
                spans.span(totalDuration, duration, CWorkingCalendar::Direction::Backward) - delay);
        }
    }
}

} // namespace korimo

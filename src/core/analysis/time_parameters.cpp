#include "core/analysis/time_parameters.h"

#include "core/analysis/day_arithmetic.h"

#include <limits>

namespace {

constexpr std::uint32_t kNone = CWorkNameIndex::kNone;

std::int64_t spanOf(const CWorkingCalendar &calendar, std::int64_t from, std::int32_t days,
                    CWorkingCalendar::Direction direction)
{
    // The run refuses calendars without a working day before any pass.
    return calendar.span(from, days, direction).value_or(0);
}

} // namespace

std::vector<std::uint32_t> computeEarliestTimes(WorkList &works, const CWorkNameIndex &names,
                                                const CPredecessorGraph &graph,
                                                std::span<const std::uint32_t> order,
                                                const CWorkingCalendar &calendar)
{
    std::vector<std::uint32_t> finalPred(names.size(), kNone);
    // The first work of a name with the greatest earliest finish, found once per name:
    // all works of a name precede every work that names it.
    std::vector<std::uint32_t> bestOfName(names.size(), kNone);
    auto best = [&](std::uint32_t id) {
        std::uint32_t &found = bestOfName[id];
        if (found == kNone) {
            found = id;
            for (std::uint32_t pos = names.nextSameName(id); pos != kNone; pos = names.nextSameName(pos)) {
                if (works[pos].m_nEarlyFinish > works[found].m_nEarlyFinish)
                    found = pos;
            }
        }
        return found;
    };

    for (std::uint32_t pos : order) {
        CGongZuo &work = works[pos];
        std::uint32_t chosen = kNone;
        for (std::uint32_t id : graph.predecessorNames(pos)) {
            const std::uint32_t candidate = best(id);
            if (chosen == kNone || works[candidate].m_nEarlyFinish > works[chosen].m_nEarlyFinish)
                chosen = candidate;
        }
        finalPred[pos] = chosen;
        if (chosen == kNone) {
            work.m_nEarlyStart = 0;
            work.m_strFinalPred.clear();
        } else {
            work.m_nEarlyStart = works[chosen].m_nEarlyFinish;
            work.m_strFinalPred = works[chosen].m_strName;
        }
        const std::int64_t start = work.m_nEarlyStart;
        work.m_nEarlyFinish = saturateDay(
            start + work.m_nDelay + spanOf(calendar, start, work.m_nDuration, CWorkingCalendar::Direction::Forward));
    }
    return finalPred;
}

void computeLatestTimes(WorkList &works, const CWorkNameIndex &names, const CPredecessorGraph &graph,
                        std::span<const std::uint32_t> order, const CWorkingCalendar &calendar,
                        std::int32_t totalDuration)
{
    constexpr std::int64_t kUnknown = std::numeric_limits<std::int64_t>::max();
    // Works sharing a name share their successors, so the minimum is kept per name.
    std::vector<std::int64_t> earliestLateStartOfName(names.size(), kUnknown);

    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        CGongZuo &work = works[*it];
        const std::uint32_t id = names.nameId(*it);
        const auto successors = graph.successors(id);
        const std::int64_t delay = work.m_nDelay;
        if (!successors.empty()) {
            std::int64_t &lateFinish = earliestLateStartOfName[id];
            if (lateFinish == kUnknown) {
                for (std::uint32_t successor : successors)
                    lateFinish = std::min<std::int64_t>(lateFinish, works[successor].m_nLateStart);
            }
            work.m_nLateFinish = saturateDay(lateFinish);
            work.m_nLateStart = saturateDay(
                work.m_nLateFinish - delay
                - spanOf(calendar, work.m_nLateFinish, work.m_nDuration, CWorkingCalendar::Direction::Backward));
            work.m_bCritical = work.m_nLateStart == work.m_nEarlyStart ? 1 : 0;
        } else if (work.m_nEarlyFinish == totalDuration) {
            work.m_bCritical = 1;
            work.m_nLateStart = work.m_nEarlyStart;
            work.m_nLateFinish = work.m_nEarlyFinish;
        } else {
            work.m_bCritical = 0;
            work.m_nLateFinish = totalDuration;
            work.m_nLateStart = saturateDay(
                totalDuration
                - spanOf(calendar, totalDuration, work.m_nDuration, CWorkingCalendar::Direction::Backward) - delay);
        }
    }
}

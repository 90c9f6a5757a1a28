#include "core/analysis/time_parameters.h"

#include "core/analysis/day_arithmetic.h"

#include <algorithm>
#include <limits>

namespace korimo {

namespace {

constexpr std::uint32_t kNone = CRankedNetwork::kNone;

} // namespace

WorkTimes::WorkTimes(std::size_t count) : m_duration(count), m_delay(count)
{
    m_earlyStart.resize(count);
    m_earlyFinish.resize(count);
    m_lateStart.resize(count);
    m_lateFinish.resize(count);
    m_totalFloat.resize(count);
    m_finalPred.assign(count, kNone);
}

void WorkTimes::store(std::uint32_t pos, CGongZuo &work, std::string_view finalPredName) const
{
    work.m_nEarlyStart = m_earlyStart[pos];
    work.m_nEarlyFinish = m_earlyFinish[pos];
    work.m_nLateStart = m_lateStart[pos];
    work.m_nLateFinish = m_lateFinish[pos];
    work.m_bCritical = m_totalFloat[pos] == 0 ? 1 : 0;
    work.m_nTotalFloat = m_totalFloat[pos];
    work.m_nFreeFloat = m_freeFloat[pos];
    // A project read back from its file usually names the same work already: the text
    // is then left as it is rather than copied over itself.
    if (work.m_strFinalPred != finalPredName)
        work.m_strFinalPred = finalPredName;
}

void ComputeEarliestTimes(WorkTimes &times, const CRankedNetwork &network, CSpanTable &spans)
{
    const auto &finish = times.m_earlyFinish;
    // The first work of a name with the greatest earliest finish, found once per name:
    // all works of a name precede every work that names it.
    const std::uint32_t count = network.size();
    std::vector<std::uint32_t> bestOfName(count, kNone);
    auto best = [&](std::uint32_t id) {
        std::uint32_t &found = bestOfName[id];
        if (found == kNone) {
            found = id;
            for (std::uint32_t pos = network.nextSameName(id); pos != kNone;
                 pos = network.nextSameName(pos)) {
                if (finish[pos] > finish[found])
                    found = pos;
            }
        }
        return found;
    };

    for (std::uint32_t pos = 0; pos < count; ++pos) {
        std::uint32_t chosen = kNone;
        for (std::uint32_t id : network.predecessorNames(pos)) {
            const std::uint32_t candidate = best(id);
            if (chosen == kNone || finish[candidate] > finish[chosen])
                chosen = candidate;
        }
        times.m_finalPred[pos] = chosen;
        const std::int32_t start = chosen == kNone ? 0 : finish[chosen];
        times.m_earlyStart[pos] = start;
        times.m_earlyFinish[pos] = SaturateDay(
            std::int64_t{start} + times.m_delay[pos] +
            spans.span(start, times.m_duration[pos], CWorkingCalendar::Direction::Forward));
    }
}

void ComputeLatestTimes(WorkTimes &times, const CRankedNetwork &network, CSpanTable &spans,
                        std::int32_t totalDuration)
{
    // Works sharing a name share their successors, so both limits are kept per name.
    // Successors come first in the reverse order and push their values to the names
    // they follow: the smallest latest boundary and the smallest earliest start. Both
    // are only ever used capped at the total duration, so a boundary saturated to 32
    // bits, and the largest value standing for "no successor", change nothing.
    // Kept side by side: a work reads both of its name and writes both of each name it
    // follows.
    struct Limits
    {
        std::int32_t boundary;
        std::int32_t earlyStart;
    };
    constexpr std::int32_t kNoSuccessor = std::numeric_limits<std::int32_t>::max();
    std::vector<Limits> limitsOfName(network.size(), Limits{kNoSuccessor, kNoSuccessor});
    const std::int64_t total = totalDuration;
    // Each work's delay is read once, below, before its free float overwrites it.
    std::vector<std::int32_t> &freeFloats = times.m_delay;

    for (std::uint32_t pos = network.size(); pos-- > 0;) {
        const std::uint32_t id = network.nameId(pos);
        const std::int64_t delay = times.m_delay[pos];
        const std::int32_t duration = times.m_duration[pos];
        const std::int64_t earlyStart = times.m_earlyStart[pos];
        // With a negative delay a successor's boundary can lie past the total
        // duration; the work itself must still finish by then.
        const Limits limits = limitsOfName[id];
        const std::int64_t lateLimit = std::min<std::int64_t>(limits.boundary, total);
        const std::int64_t freeLimit = std::min<std::int64_t>(limits.earlyStart, total);

        // The latest start that finishes, as the forward pass finishes the work, by
        // the limit: n working days counted back from limit - delay, that day first.
        const CSpanTable::LatestStart late =
            spans.latestStart(lateLimit - delay, duration, earlyStart);
        const std::int64_t boundary = late.m_nDay;
        const std::int64_t totalFloat = late.m_nFloat;
        const std::int64_t freeFloat =
            freeLimit == lateLimit
                ? totalFloat
                : spans.latestStart(freeLimit - delay, duration, earlyStart).m_nFloat;
        times.m_totalFloat[pos] = SaturateDay(totalFloat);
        freeFloats[pos] = SaturateDay(freeFloat);

        if (totalFloat == 0) {
            times.m_lateStart[pos] = times.m_earlyStart[pos];
            times.m_lateFinish[pos] = times.m_earlyFinish[pos];
        } else if (duration >= 1) {
            // Starting after a working day or after the rest days that follow it is the
            // same start; the list shows the working day.
            times.m_lateStart[pos] = SaturateDay(late.m_nLastWorkday);
            times.m_lateFinish[pos] =
                SaturateDay(delay == 0 ? spans.lastWorkdayThrough(lateLimit) : lateLimit);
        } else {
            times.m_lateStart[pos] = SaturateDay(boundary);
            times.m_lateFinish[pos] = SaturateDay(lateLimit);
        }

        const std::int32_t pushedBoundary = SaturateDay(boundary);
        const std::int32_t pushedStart = times.m_earlyStart[pos];
        for (std::uint32_t predName : network.predecessorNames(pos)) {
            Limits &pred = limitsOfName[predName];
            pred.boundary = std::min(pred.boundary, pushedBoundary);
            pred.earlyStart = std::min(pred.earlyStart, pushedStart);
        }
    }
    times.m_freeFloat = std::move(times.m_delay);
    times.m_delay = {};
}

} // namespace korimo

/*
 * Turns the evaluation of one check into a finish day for each work and reports the latest of them
 * beside the stored total duration. The evaluation supplies states and remaining days, and the
 * loop check supplies the order of the single pass. That pass depends on predecessors coming
 * before their successors, because it reads their finishes from the same array it fills.
 */
#include "core/progress/progress_forecast.h"

#include "core/analysis/day_arithmetic.h"
#include "core/analysis/loop_check.h"
#include "core/analysis/predecessor_graph.h"
#include "core/analysis/work_name_index.h"
#include "core/model/korimo_doc.h"
#include "core/model/working_calendar.h"
#include "core/progress/progress_points.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korimo {

namespace ProgressForecasting {

namespace {

// The span is the number of calendar days that hold the wanted working days, so it is added to the
// start. Without a span the finish falls on the start itself.
std::int64_t forwardFinish(const CWorkingCalendar &calendar, std::int64_t from, std::int64_t days)
{
    return from + calendar.span(from, days, CWorkingCalendar::Direction::Forward).value_or(0);
}

} // namespace

std::optional<ProgressForecast> forecast(const CKorimoDoc &doc, const CProgressCheck &check)
{
    const std::optional<CheckEvaluation> evaluation = ProgressPoints::evaluate(doc, check);
    if (!evaluation)
        return std::nullopt;
    const WorkList &works = doc.m_works;
    const CWorkNameIndex names(works);
    const CPredecessorGraph graph(works, names);
    const LoopCheckResult loops = CheckLoops(graph, names);
    if (loops.m_loopFrom)
        return std::nullopt;

    const CWorkingCalendar calendar(doc);
    const std::int64_t c = evaluation->m_nCheckDay;
    std::vector<std::int64_t> finish(works.size(), 0);
    std::int64_t total = 0;
    for (const std::uint32_t pos : loops.m_order) {
        const CGongZuo &work = works[pos];
        const WorkProgress &progress = evaluation->m_works[pos];
        std::int64_t ready = 0; // when the last predecessor finishes in the forecast
        for (const std::uint32_t nameId : graph.predecessorNames(pos)) {
            // Works may share a name, so the whole chain is followed and the latest finish among
            // them counts.
            for (std::uint32_t pred = nameId; pred != CWorkNameIndex::kNone;
                 pred = names.nextSameName(pred))
                ready = std::max(ready, finish[pred]);
        }
        // A work without an entry is on plan only if its predecessors let it be; one
        // whose predecessor finishes after its planned start cannot have started yet.
        const bool onPlan = progress.m_bEntered || ready <= work.m_nEarlyStart;
        std::int64_t end = 0;
        if (!onPlan || progress.m_state == WorkProgress::State::NotStarted) {
            // With ready 10, delay 2 and check day 15, the work begins on 15; with ready 20 it
            // begins on 22.
            const std::int64_t begin = std::max(ready + work.m_nDelay, c);
            end = forwardFinish(calendar, begin, work.m_nDuration);
        } else if (progress.m_state == WorkProgress::State::Finished) {
            // At check day 10, a planned finish of 12 becomes 10, while one of 8 stays 8.
            end = std::min<std::int64_t>(work.m_nEarlyFinish, c);
        } else {
            // A part of a day still to do takes that day.
            const auto remaining =
                static_cast<std::int64_t>(std::ceil(progress.m_fRemaining - 1e-9));
            // The 1e-9 taken off above keeps rounding noise from costing a day: 2.5 becomes 3, but
            // 3.0000000001 stays 3.
            end = forwardFinish(calendar, c, remaining);
        }
        finish[pos] = end;
        total = std::max(total, end);
    }
    ProgressForecast result;
    result.m_nPlannedTotal = doc.m_nTotalDuration;
    result.m_nForecastTotal = SaturateDay(total);
    return result;
}

} // namespace ProgressForecasting

} // namespace korimo

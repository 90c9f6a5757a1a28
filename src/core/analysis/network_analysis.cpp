#include "core/analysis/network_analysis.h"

#include "core/analysis/loop_check.h"
#include "core/analysis/node_layout.h"
#include "core/analysis/predecessor_graph.h"
#include "core/analysis/span_table.h"
#include "core/analysis/time_parameters.h"
#include "core/analysis/work_name_index.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"
#include "core/model/working_calendar.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace korimo {

namespace {

// The first work in list order whose earliest or latest start or finish, counted
// from the day before the start date, lies outside the days the date type holds.
std::optional<std::uint32_t> firstWorkOutsideDates(const WorkTimes &times, double startDate)
{
    // A start date that is no date at all is counted from the type's day 0.
    const std::int64_t dayZero = OleDate::wholeDay(startDate).value_or(1) - 1;
    const auto outside = [dayZero](std::int32_t day) {
        const std::int64_t date = dayZero + day;
        return date < OleDate::kMinDay || date > OleDate::kMaxDay;
    };
    for (std::uint32_t pos = 0; pos < times.m_earlyStart.size(); ++pos) {
        if (outside(times.m_earlyStart[pos]) || outside(times.m_earlyFinish[pos]) ||
            outside(times.m_lateStart[pos]) || outside(times.m_lateFinish[pos]))
            return pos;
    }
    return std::nullopt;
}

} // namespace

AnalysisOutcome AnalyseNetwork(CKorimoDoc &doc)
{
    WorkList &works = doc.m_works;
    AnalysisOutcome outcome;
    if (works.empty())
        return outcome;

    // The records lie scattered and are read in one walk: names, durations, delays.
    WorkTimes times(works.size());
    std::vector<std::string_view> nameViews;
    nameViews.reserve(works.size());
    for (std::size_t pos = 0; pos < works.size(); ++pos) {
        const CGongZuo &work = works[pos];
        nameViews.emplace_back(work.m_strName);
        times.m_duration[pos] = work.m_nDuration;
        times.m_delay[pos] = work.m_nDelay;
    }
    const CWorkNameIndex names(std::move(nameViews));
    std::vector<std::uint32_t> order;
    {
        // The graph is the largest working structure; the layout passes no longer need it.
        const CPredecessorGraph graph(works, names);
        LoopCheckResult loops = CheckLoops(graph, names);
        if (loops.m_loopFrom) {
            outcome.m_status = AnalysisOutcome::Status::Loop;
            outcome.m_nLoopWork = *loops.m_loopFrom;
            outcome.m_strLoopWork = works[*loops.m_loopFrom].m_strName;
            return outcome;
        }
        order = std::move(loops.m_order);
        const CWorkingCalendar calendar(doc);
        if (!calendar.hasWorkingDay()) {
            outcome.m_status = AnalysisOutcome::Status::NoWorkingDay;
            return outcome;
        }

        CSpanTable spans(calendar);
        ComputeEarliestTimes(times, names, graph, order, spans);
        const std::int32_t total =
            *std::max_element(times.m_earlyFinish.begin(), times.m_earlyFinish.end());
        ComputeLatestTimes(times, names, graph, order, spans, total);
        // Huge durations or delays saturate the day sums; such times name no date,
        // and a finish before its start must not reach the list or the drawing.
        if (const std::optional<std::uint32_t> outside =
                firstWorkOutsideDates(times, doc.m_dtStart)) {
            outcome.m_status = AnalysisOutcome::Status::OutOfDates;
            outcome.m_nLoopWork = *outside;
            outcome.m_strLoopWork = works[*outside].m_strName;
            return outcome;
        }
        doc.m_nTotalDuration = total;
    }
    CNodeLayout layout(names, times, order);
    layout.numberEndNodes();
    layout.computeRowSpans();
    layout.computeRows();

    // One walk writes everything: the records lie scattered in memory. The passes keep
    // their marks to themselves, and a pass mark read from a damaged or foreign file is
    // cleared here, so none survives the run.
    for (std::uint32_t pos = 0; pos < names.size(); ++pos) {
        CGongZuo &work = works[pos];
        work.m_bDone = 0;
        times.store(pos, work, names);
        layout.store(pos, work);
    }
    doc.m_bFloatsKnown = true;
    return outcome;
}

namespace AnalysisText {

std::string loopMessage(std::string_view workName)
{
    std::string text = "工作名称";
    text += workName;
    text += "的紧前工作出现死循环！！！";
    return text;
}

std::string dateRangeMessage(std::string_view workName)
{
    std::string text = "工作“";
    text += workName;
    text += "”的开始或完成时间超出了日期所能表示的范围(公元100年至9999年),不能分析工作!"
            "请检查它和它的紧前工作的工期与开始延时。";
    return text;
}

} // namespace AnalysisText

} // namespace korimo

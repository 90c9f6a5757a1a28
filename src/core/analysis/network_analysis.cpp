#include "core/analysis/network_analysis.h"

#include "core/analysis/loop_check.h"
#include "core/analysis/node_layout.h"
#include "core/analysis/predecessor_graph.h"
#include "core/analysis/ranked_network.h"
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
std::optional<std::uint32_t> firstWorkOutsideDates(const WorkTimes &times,
                                                   const CRankedNetwork &network, double startDate)
{
    // A start date that is no date at all is counted from the type's day 0.
    const std::int64_t dayZero = OleDate::wholeDay(startDate).value_or(1) - 1;
    const auto outside = [dayZero](std::int32_t day) {
        const std::int64_t date = dayZero + day;
        return date < OleDate::kMinDay || date > OleDate::kMaxDay;
    };
    // The arrays are in rank order; the first in list order is the smallest position.
    std::optional<std::uint32_t> first;
    for (std::uint32_t rank = 0; rank < times.m_earlyStart.size(); ++rank) {
        if (outside(times.m_earlyStart[rank]) || outside(times.m_earlyFinish[rank]) ||
            outside(times.m_lateStart[rank]) || outside(times.m_lateFinish[rank])) {
            const std::uint32_t pos = network.listPos(rank);
            if (!first || pos < *first)
                first = pos;
        }
    }
    return first;
}

} // namespace

AnalysisOutcome AnalyseNetwork(CKorimoDoc &doc)
{
    WorkList &works = doc.m_works;
    AnalysisOutcome outcome;
    if (works.empty())
        return outcome;

    // One walk over the records, in list order, gathers what the run reads of them:
    // names, predecessor texts, durations, delays and the records' addresses. The
    // records are large and lie apart; the next walk over them is the store.
    const auto count = static_cast<std::uint32_t>(works.size());
    std::vector<std::int32_t> durations(count);
    std::vector<std::int32_t> delays(count);
    std::vector<std::string_view> nameViews;
    std::vector<std::string_view> predecessorTexts;
    std::vector<CGongZuo *> records(count);
    nameViews.reserve(count);
    predecessorTexts.reserve(count);
    constexpr std::uint32_t kRecordsAhead = 8;
    for (std::uint32_t pos = 0; pos < count; ++pos) {
        if (pos + kRecordsAhead < count)
            __builtin_prefetch(&works[pos + kRecordsAhead].m_nDelay);
        CGongZuo &work = works[pos];
        records[pos] = &work;
        nameViews.emplace_back(work.m_strName);
        predecessorTexts.emplace_back(work.m_strPredecessors);
        durations[pos] = work.m_nDuration;
        delays[pos] = work.m_nDelay;
    }
    std::optional<CRankedNetwork> network;
    {
        // The names and the graph by list position serve the loop check and the
        // renumbering only.
        const CWorkNameIndex names(nameViews);
        nameViews = {};
        CPredecessorGraph graph(predecessorTexts, names);
        predecessorTexts = {};
        LoopCheckResult loops = CheckLoops(graph, names);
        if (loops.m_loopFrom) {
            outcome.m_status = AnalysisOutcome::Status::Loop;
            outcome.m_nLoopWork = *loops.m_loopFrom;
            outcome.m_strLoopWork = works[*loops.m_loopFrom].m_strName;
            return outcome;
        }
        network.emplace(names, std::move(graph), std::move(loops.m_order));
    }
    const CWorkingCalendar calendar(doc);
    if (!calendar.hasWorkingDay()) {
        outcome.m_status = AnalysisOutcome::Status::NoWorkingDay;
        return outcome;
    }

    // From here on every array is in rank order.
    WorkTimes times(count);
    for (std::uint32_t r = 0; r < count; ++r) {
        times.m_duration[r] = durations[network->listPos(r)];
        times.m_delay[r] = delays[network->listPos(r)];
    }
    durations = {};
    delays = {};
    {
        CSpanTable spans(calendar, count);
        ComputeEarliestTimes(times, *network, spans);
        const std::int32_t total =
            *std::max_element(times.m_earlyFinish.begin(), times.m_earlyFinish.end());
        ComputeLatestTimes(times, *network, spans, total);
        // Huge durations or delays saturate the day sums; such times name no date,
        // and a finish before its start must not reach the list or the drawing.
        if (const std::optional<std::uint32_t> outside =
                firstWorkOutsideDates(times, *network, doc.m_dtStart)) {
            outcome.m_status = AnalysisOutcome::Status::OutOfDates;
            outcome.m_nLoopWork = *outside;
            outcome.m_strLoopWork = works[*outside].m_strName;
            return outcome;
        }
        doc.m_nTotalDuration = total;
    }
    CNodeLayout layout(*network, times);
    layout.numberEndNodes();
    layout.computeRowSpans();
    layout.computeRows();

    // One walk by rank writes everything. When the rows are in no dependency order,
    // records and the names of final predecessors lie anywhere: they are looked up
    // first in a walk whose look-ups do not wait on one another, and the records,
    // fetched ahead, are then visited once each.
    std::vector<CGongZuo *> recordOfRank(count);
    std::vector<std::string_view> finalPredName(count);
    for (std::uint32_t r = 0; r < count; ++r) {
        recordOfRank[r] = records[network->listPos(r)];
        // A final predecessor precedes the work: its record is known already.
        if (const std::uint32_t pred = times.m_finalPred[r]; pred != CRankedNetwork::kNone)
            finalPredName[r] = recordOfRank[pred]->m_strName;
    }
    records = {};
    // The passes keep their marks to themselves, and a pass mark read from a damaged
    // or foreign file is cleared here, so none survives the run.
    constexpr std::uint32_t kAhead = 16;
    for (std::uint32_t r = 0; r < count; ++r) {
        if (r + kAhead < count) {
            const CGongZuo *ahead = recordOfRank[r + kAhead];
            __builtin_prefetch(&ahead->m_strFinalPred, 1);
            __builtin_prefetch(&ahead->m_nFreeFloat, 1);
            __builtin_prefetch(finalPredName[r + kAhead].data());
            layout.prefetch(r + kAhead);
        }
        if (r + kAhead / 2 < count)
            __builtin_prefetch(recordOfRank[r + kAhead / 2]->m_strFinalPred.data());
        CGongZuo &work = *recordOfRank[r];
        work.m_bDone = 0;
        times.store(r, work, finalPredName[r]);
        layout.store(r, work);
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

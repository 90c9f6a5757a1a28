#include "core/analysis/network_analysis.h"

#include "core/analysis/loop_check.h"
#include "core/analysis/node_layout.h"
#include "core/analysis/predecessor_graph.h"
#include "core/analysis/time_parameters.h"
#include "core/analysis/work_name_index.h"
#include "core/model/korimo_doc.h"
#include "core/model/working_calendar.h"

#include <algorithm>

AnalysisOutcome analyseNetwork(CKorimoDoc &doc)
{
    WorkList &works = doc.m_works;
    AnalysisOutcome outcome;
    if (works.empty())
        return outcome;

    const CWorkNameIndex names(works);
    const CPredecessorGraph graph(works, names);
    const LoopCheckResult loops = checkLoops(graph, names);
    if (loops.m_loopFrom) {
        outcome.m_status = AnalysisOutcome::Status::Loop;
        outcome.m_nLoopWork = *loops.m_loopFrom;
        outcome.m_strLoopWork = works[*loops.m_loopFrom].m_strName;
        return outcome;
    }
    const CWorkingCalendar calendar(doc);
    if (!calendar.hasWorkingDay()) {
        outcome.m_status = AnalysisOutcome::Status::NoWorkingDay;
        return outcome;
    }

    // A damaged or foreign file may hold set pass marks; none may survive into a run.
    for (CGongZuo &work : works)
        work.m_bDone = 0;

    WorkTimes times(works);
    computeEarliestTimes(times, names, graph, loops.m_order, calendar);
    doc.m_nTotalDuration = *std::max_element(times.m_earlyFinish.begin(), times.m_earlyFinish.end());

    CNodeLayout layout(names, times, loops.m_order);
    layout.numberEndNodes();
    computeLatestTimes(times, names, graph, loops.m_order, calendar, doc.m_nTotalDuration);
    layout.computeRowSpans();
    layout.computeRows();

    times.store(works, names);
    layout.store(works);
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

} // namespace AnalysisText

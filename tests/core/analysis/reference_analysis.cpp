/*
 * Computes a project's schedule, node numbers and row layout in separate passes over the work
 * list, writing the results into the document. A loop or a week without a working day ends the run
 * before the passes start, because their recursion and day-stepping would not end otherwise. The
 * forward pass comes first, since the total duration, node numbers, backward pass and rows all
 * build on its early finishes and final predecessors. Passes share m_bDone as their "already
 * handled" mark, so it must be cleared between them.
 */
#include "reference_analysis.h"

#include "core/analysis/predecessor_text.h"
#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace korimo {

namespace {

// Day sums are done in 64 bits and clamped on storing: 3,000,000,000 becomes 2,147,483,647 instead
// of wrapping.
std::int32_t saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

class Reference
{
public:
    explicit Reference(CKorimoDoc &doc) : m_doc(doc), m_works(doc.m_works) {}

    AnalysisOutcome run()
    {
        AnalysisOutcome outcome;
        std::size_t pos = 0;
        for (CGongZuo &work : m_works) {
            for (CGongZuo &other : m_works)
                other.m_bLoopMark = 0;
            // The work reported is the first in list order from which a loop can be reached; it
            // need not lie on the loop itself.
            if (searchLoop(work)) {
                outcome.m_status = AnalysisOutcome::Status::Loop;
                outcome.m_nLoopWork = pos;
                outcome.m_strLoopWork = work.m_strName;
                return outcome;
            }
            ++pos;
        }
        // With every weekday at rest, isRest would hold for each day and the loop in span would
        // never finish.
        if (!m_works.empty() && std::all_of(m_doc.m_bWeekRest.begin(), m_doc.m_bWeekRest.end(),
                                            [](std::int32_t flag) { return flag != 0; })) {
            outcome.m_status = AnalysisOutcome::Status::NoWorkingDay;
            return outcome;
        }
        clearMarks();

        for (CGongZuo &work : m_works) {
            if (!work.m_bDone)
                earliest(work);
        }
        clearMarks();
        if (!m_works.empty()) {
            // Starts from a real finish, not from 0, so a project whose finishes are all negative
            // keeps its negative total. An empty list leaves the stored total as it was.
            std::int32_t total = m_works[0].m_nEarlyFinish;
            for (const CGongZuo &work : m_works)
                total = std::max(total, work.m_nEarlyFinish);
            m_doc.m_nTotalDuration = total;
        }

        numberEndNodes();
        clearMarks();
        m_boundaries.assign(m_works.size() + 1, 0);
        for (auto it = m_works.rbegin(); it != m_works.rend(); ++it) {
            if (!it->m_bDone)
                latest(*it);
        }
        clearMarks();
        for (auto it = m_works.rbegin(); it != m_works.rend(); ++it) {
            if (!it->m_bDone)
                rowSpan(*it);
        }
        clearMarks();
        // List order matters here: displayPosition settles full ties by which work already has its
        // mark.
        for (CGongZuo &work : m_works) {
            if (!work.m_bDone)
                displayPosition(work);
        }
        clearMarks();
        startNodes();
        return outcome;
    }

private:
    void clearMarks()
    {
        for (CGongZuo &work : m_works)
            work.m_bDone = 0;
    }

    bool searchLoop(CGongZuo &x)
    {
        if (x.m_strPredecessors.empty())
            return false;
        // The mark means "on the current path". It is taken off again when the search backs out,
        // so a work reached twice through different branches, as A in D after B and C, both after
        // A, is no loop.
        x.m_bLoopMark = 1;
        for (const std::string &name : PredecessorText::split(x.m_strPredecessors)) {
            for (CGongZuo *y : PredecessorText::resolve(m_works, name)) {
                if (y->m_bLoopMark)
                    return true;
                if (searchLoop(*y))
                    return true;
            }
        }
        x.m_bLoopMark = 0;
        return false;
    }

    bool isRest(std::int64_t day) const
    {
        if (m_doc.m_bWeekRest[static_cast<std::size_t>(OleDate::weekdayMonday0(day))])
            return true;
        // A rest date that has no whole day compares unequal to every day, so it is passed over.
        for (double date : m_doc.m_restDays) {
            if (OleDate::wholeDay(date) == day)
                return true;
        }
        return false;
    }

    // The whole date of day number d.
    std::int64_t dateOf(std::int64_t d) const
    {
        // Day 1 is the start date and day 0 the day before it.
        return OleDate::wholeDay(m_doc.m_dtStart).value_or(0) - 1 + d;
    }

    // Counts the calendar days stepped from day a, not counting a itself, until n working days
    // have passed. With day 1 a Monday and weekends at rest, a = 5 and n = 1 pass Saturday and
    // Sunday to reach Monday, giving 3. With n <= 0 the result is 0.
    std::int64_t span(std::int64_t a, std::int64_t n, int step) const
    {
        std::int64_t t = dateOf(a);
        std::int64_t count = 0;
        std::int64_t passed = 0;
        while (passed < n) {
            t += step;
            ++count;
            if (!isRest(t))
                ++passed;
        }
        return count;
    }

    void earliest(CGongZuo &w)
    {
        CGongZuo *best = nullptr;
        for (const std::string &name : PredecessorText::split(w.m_strPredecessors)) {
            for (CGongZuo *p : PredecessorText::resolve(m_works, name)) {
                if (!p->m_bDone)
                    earliest(*p);
                // Strictly greater, so among predecessors finishing on the same day the first one
                // met stays the final predecessor.
                if (!best || p->m_nEarlyFinish > best->m_nEarlyFinish)
                    best = p;
            }
        }
        // Also taken when the text names only works that are not in the list.
        if (!best) {
            w.m_nEarlyStart = 0;
            w.m_strFinalPred.clear();
            w.m_nEarlyFinish = saturate(std::int64_t{w.m_nDelay} + span(0, w.m_nDuration, 1));
        } else {
            w.m_nEarlyStart = best->m_nEarlyFinish;
            w.m_strFinalPred = best->m_strName;
            // The delay is added as calendar days, and the span is measured from the early start
            // itself. Start 5, delay 1 and duration 2, with days 6 and 7 at rest, give 5 + 1 + 4 =
            // 10.
            w.m_nEarlyFinish = saturate(std::int64_t{w.m_nEarlyStart} + w.m_nDelay +
                                        span(w.m_nEarlyStart, w.m_nDuration, 1));
        }
        w.m_bDone = 1;
    }

    void numberEndNodes()
    {
        for (std::size_t k = 1; k <= m_works.size(); ++k) {
            CGongZuo *pick = nullptr;
            for (CGongZuo &work : m_works) {
                if (work.m_bDone)
                    continue;
                // Smallest early finish first, then the shorter duration, then list order.
                // Finishes 5, 3, 5 with durations 2, 3, 1 get end nodes 4, 2, 3; numbering begins
                // at 2 because node 1 is the project's start.
                if (!pick || work.m_nEarlyFinish < pick->m_nEarlyFinish ||
                    (work.m_nEarlyFinish == pick->m_nEarlyFinish &&
                     work.m_nDuration < pick->m_nDuration))
                    pick = &work;
            }
            if (!pick)
                return;
            pick->m_bDone = 1;
            pick->m_nEndNode = saturate(static_cast<std::int64_t>(k) + 1);
        }
    }

    bool names(const CGongZuo &s, const std::string &name) const
    {
        for (const std::string &item : PredecessorText::split(s.m_strPredecessors)) {
            if (item == name)
                return true;
        }
        return false;
    }

    // Steps back from day end, that day first, until n working days have been passed;
    // the day before the last one reached. With n <= 0, end itself.
    std::int64_t stepBack(std::int64_t end, std::int64_t n) const
    {
        // For example, end 7 and n = 2 with days 6 and 7 at rest pass days 5 and 4, so the result
        // is 3.
        std::int64_t day = end;
        std::int64_t passed = 0;
        std::int64_t reached = end + 1;
        while (passed < n) {
            if (!isRest(dateOf(day))) {
                ++passed;
                reached = day;
            }
            --day;
        }
        return reached - 1;
    }

    // Working days after from, up to and including to. It is 0 when to is not later than from, so
    // floats never come out negative.
    std::int64_t workdaysBetween(std::int64_t from, std::int64_t to) const
    {
        std::int64_t count = 0;
        for (std::int64_t d = from + 1; d <= to; ++d)
            count += isRest(dateOf(d)) ? 0 : 1;
        return count;
    }

    std::int64_t lastWorkdayThrough(std::int64_t day) const
    {
        while (isRest(dateOf(day)))
            --day;
        return day;
    }

    // Handles all successors first, then steps back from the tightest limit. Without rest days,
    // take early start 3, duration 2, no delay, total 8 and one successor with boundary 6 and
    // early start 5. The boundary is 4 and the total float 1; the free boundary is 3 and the free
    // float 0.
    void latest(CGongZuo &w)
    {
        const std::int64_t total = m_doc.m_nTotalDuration;
        std::int64_t lateLimit = total;
        std::int64_t freeLimit = total;
        for (CGongZuo &s : m_works) {
            // Any naming counts as a successor link, not only the one chosen as final predecessor.
            if (!names(s, w.m_strName))
                continue;
            if (!s.m_bDone)
                latest(s);
            lateLimit = std::min(lateLimit, boundaryOf(s));
            freeLimit = std::min<std::int64_t>(freeLimit, s.m_nEarlyStart);
        }
        const std::int64_t boundary = stepBack(lateLimit - w.m_nDelay, w.m_nDuration);
        const std::int64_t freeBoundary = stepBack(freeLimit - w.m_nDelay, w.m_nDuration);
        const std::int64_t totalFloat = workdaysBetween(w.m_nEarlyStart, boundary);
        w.m_nTotalFloat = saturate(totalFloat);
        w.m_nFreeFloat = saturate(workdaysBetween(w.m_nEarlyStart, freeBoundary));
        w.m_bCritical = totalFloat == 0 ? 1 : 0;
        // Critical works copy their early dates, so both pairs agree exactly. Others with a
        // duration have the late start moved back to a working day, and the late finish too if
        // there is no delay.
        if (w.m_bCritical) {
            w.m_nLateStart = w.m_nEarlyStart;
            w.m_nLateFinish = w.m_nEarlyFinish;
        } else if (w.m_nDuration >= 1) {
            w.m_nLateStart = saturate(lastWorkdayThrough(boundary));
            w.m_nLateFinish = saturate(w.m_nDelay == 0 ? lastWorkdayThrough(lateLimit) : lateLimit);
        } else {
            w.m_nLateStart = saturate(boundary);
            w.m_nLateFinish = saturate(lateLimit);
        }
        // Predecessors need the boundary before clamping or moving to a working day, so it is kept
        // here and not read back from the late start.
        m_boundaries[indexOf(w)] = boundary;
        w.m_bDone = 1;
    }

    std::size_t indexOf(const CGongZuo &w)
    {
        // Built on first use and keyed by address, so the works must not move in memory during the
        // run.
        if (m_index.empty()) {
            for (std::size_t i = 0; i < m_works.size(); ++i)
                m_index.emplace(&m_works[i], i);
        }
        return m_index.at(&w);
    }

    std::int64_t boundaryOf(const CGongZuo &w) { return m_boundaries[indexOf(w)]; }

    // An empty final predecessor hangs from node 1: such works are nobody's children.
    static bool isChildOf(const CGongZuo &child, const CGongZuo &parent)
    {
        return !child.m_strFinalPred.empty() && child.m_strFinalPred == parent.m_strName;
    }

    // A work takes as many rows as its children together, or one if it has none: children of 1 and
    // 2 rows give 3.
    void rowSpan(CGongZuo &w)
    {
        std::int64_t rows = 0;
        bool hasChild = false;
        for (CGongZuo &child : m_works) {
            if (!isChildOf(child, w))
                continue;
            if (!child.m_bDone)
                rowSpan(child);
            rows = std::min<std::int64_t>(rows + child.m_nRowSpan,
                                          std::numeric_limits<std::int32_t>::max());
            hasChild = true;
        }
        w.m_nRowSpan = hasChild ? static_cast<std::int32_t>(rows) : 1;
        w.m_bDone = 1;
    }

    CGongZuo *parentOf(const CGongZuo &w)
    {
        return w.m_strFinalPred.empty() ? nullptr : m_works.findByName(w.m_strFinalPred);
    }

    void displayPosition(CGongZuo &w)
    {
        // The row is the parent's row plus the rows of the siblings placed before this work:
        // parent row 2 and earlier siblings spanning 1 and 3 rows give row 6. Works without a
        // final predecessor are siblings of each other, with base 0.
        std::int64_t base = 0;
        if (CGongZuo *parent = parentOf(w)) {
            if (!parent->m_bDone)
                displayPosition(*parent);
            base = parent->m_nRow;
        }
        std::int64_t offset = 0;
        for (const CGongZuo &s : m_works) {
            if (&s == &w || s.m_strFinalPred != w.m_strFinalPred)
                continue;
            const bool before =
                s.m_nEarlyFinish < w.m_nEarlyFinish ||
                (s.m_nEarlyFinish == w.m_nEarlyFinish && s.m_nDuration < w.m_nDuration) ||
                (s.m_nEarlyFinish == w.m_nEarlyFinish && s.m_nDuration == w.m_nDuration &&
                 s.m_bDone);
            if (before)
                offset = std::min<std::int64_t>(offset + s.m_nRowSpan,
                                                std::numeric_limits<std::int32_t>::max());
        }
        w.m_nRow = saturate(
            std::min<std::int64_t>(base + offset, std::numeric_limits<std::int32_t>::max()));
        w.m_bDone = 1;
    }

    // Needs the parents' end nodes and rows, so it runs after both are settled.
    void startNodes()
    {
        for (CGongZuo &w : m_works) {
            if (CGongZuo *parent = parentOf(w)) {
                w.m_nStartNode = parent->m_nEndNode;
                w.m_nStartRow = parent->m_nRow;
            } else {
                w.m_nStartNode = 1;
                w.m_nStartRow = 0;
            }
        }
    }

public:
    std::vector<std::int64_t> m_boundaries; // by list position, filled by the backward pass

private:
    CKorimoDoc &m_doc;
    WorkList &m_works;
    std::unordered_map<const CGongZuo *, std::size_t> m_index;
};

} // namespace

AnalysisOutcome referenceAnalyse(CKorimoDoc &doc)
{
    return Reference(doc).run();
}

AnalysisOutcome referenceAnalyse(CKorimoDoc &doc, std::vector<std::int64_t> &boundaries)
{
    Reference reference(doc);
    const AnalysisOutcome outcome = reference.run();
    boundaries = reference.m_boundaries;
    // Cuts the one spare entry of a full run. A run that stopped early has no boundaries yet, and
    // the list is then filled with zeros.
    boundaries.resize(doc.m_works.size());
    return outcome;
}

} // namespace korimo

/*
 * Measures a check against the stored plan. Entries are first matched to works, then each work
 * gets a state and, where one applies, a point on the schedule's day axis; delay, remaining time
 * and effect are derived from that point in this order, since each step reads what the earlier
 * ones stored. Day number n is the end of day n, so a position between n and n + 1 lies inside day
 * n + 1. The text functions only format the finished records.
 */
#include "core/progress/progress_points.h"

#include "core/model/korimo_doc.h"
#include "core/model/working_calendar.h"

#include <cmath>
#include <cstdio>

namespace korimo {

namespace ProgressPoints {

namespace {

// Points and delays are compared after arithmetic on fractions of a day.
constexpr double kEpsilon = 1e-9;

// Working time between two instants of the schedule, in working days: every working
// day counts by the part of it that lies between them. Negative when b is before a.
double workingTimeBetween(const CWorkingCalendar &calendar, double a, double b)
{
    // The parts below assume a is not after b; swapping and negating gives the same length for
    // points ahead of the check.
    if (b < a)
        return -workingTimeBetween(calendar, b, a);
    const auto works = [&](std::int64_t day) {
        return calendar.isRestWholeDate(calendar.wholeDateOfDay(day)) ? 0.0 : 1.0;
    };
    // Floor, not truncation, keeps instants before day 0 in the right day: -0.5 lies in day 0,
    // between -1 and 0.
    const double fa = std::floor(a);
    const double fb = std::floor(b);
    const auto ia = static_cast<std::int64_t>(fa);
    const auto ib = static_cast<std::int64_t>(fb);
    // Both instants lie in one day, so its fraction counts or, on a rest day, nothing does: 4.25
    // to 4.75 gives 0.5 if day 5 is worked.
    if (ia == ib)
        return (b - a) * works(ia + 1);
    // The rest of a's day, the whole days between, and the begun part of b's day. From 2.5 to 5.25
    // without rest days: 0.5 of day 3, days 4 and 5, and 0.25 of day 6 make 2.75.
    double total = (fa + 1.0 - a) * works(ia + 1);
    total += static_cast<double>(calendar.workdaysBetween(ia + 1, ib));
    total += (b - fb) * works(ib + 1);
    return total;
}

bool matches(const ProgressEntry &entry, const WorkList &works)
{
    // The bounds test must come first, since a stored position may exceed the present list.
    return entry.m_nWork < works.size() && works[entry.m_nWork].m_strName == entry.m_strWork;
}

void placePoint(WorkProgress &out, const CGongZuo &work, double point)
{
    out.m_bHasPoint = true;
    out.m_fPoint = point;
    // Along the arrow: before the working part begins the point is on the start row
    // (the zigzag); from there on, the arrow's vertical run included, on the end row.
    const double working = static_cast<double>(work.m_nEarlyStart) + work.m_nDelay;
    // With early start 10 and delay 2, a point at 11 is on the start row and one at 12 on the end
    // row. The epsilon keeps a point computed a hair below 12 on the end row.
    out.m_nPointRow = point + kEpsilon < working ? work.m_nStartRow : work.m_nRow;
}

// Total float is tested first because exceeding it is the graver effect. With total float 3 and
// free float 1, a delay of 5 gives Total by 2, a delay of 2 gives Successors by 1, and a delay of
// 1 leaves the default None.
void judge(WorkProgress &out)
{
    const double delay = out.m_fDelay;
    if (delay > out.m_nTotalFloat + kEpsilon) {
        out.m_effect = ProgressEffect::Total;
        out.m_fEffectDays = delay - out.m_nTotalFloat;
    } else if (delay > out.m_nFreeFloat + kEpsilon) {
        out.m_effect = ProgressEffect::Successors;
        out.m_fEffectDays = delay - out.m_nFreeFloat;
    }
}

} // namespace

std::int64_t checkDayOf(const CKorimoDoc &doc, std::int64_t date)
{
    const CWorkingCalendar calendar(doc);
    // If day 0 falls on whole date 1000, date 1010 is day 10. evaluate derives its check day by
    // the same subtraction and must stay in step.
    return date - calendar.wholeDateOfDay(0);
}

std::optional<CheckEvaluation> evaluate(const CKorimoDoc &doc, const CProgressCheck &check)
{
    const CWorkingCalendar calendar(doc);
    if (!calendar.hasWorkingDay())
        return std::nullopt;
    const WorkList &works = doc.m_works;
    CheckEvaluation result;
    result.m_nCheckDay = check.m_nDate - calendar.wholeDateOfDay(0);
    const double c = static_cast<double>(result.m_nCheckDay);

    // The last matching entry of a work wins, as the last one typed would.
    std::vector<const ProgressEntry *> entryOf(works.size(), nullptr);
    for (const ProgressEntry &entry : check.m_entries) {
        if (matches(entry, works))
            entryOf[entry.m_nWork] = &entry;
    }

    result.m_works.resize(works.size());
    for (std::uint32_t pos = 0; pos < works.size(); ++pos) {
        const CGongZuo &work = works[pos];
        WorkProgress &out = result.m_works[pos];
        out.m_nWork = pos;
        out.m_nTotalFloat = work.m_nTotalFloat;
        out.m_nFreeFloat = work.m_nFreeFloat;
        const double es = work.m_nEarlyStart;
        const double ef = work.m_nEarlyFinish;
        const double begin = es + work.m_nDelay;
        const ProgressEntry *entry = entryOf[pos];
        out.m_bEntered = entry != nullptr;

        std::optional<double> point;
        if (!entry) {
            // Finish is tested before start, so a work of no length lying exactly on the check day
            // is finished, not unstarted.
            if (ef <= c) {
                out.m_state = WorkProgress::State::Finished;
            } else if (es >= c) {
                out.m_state = WorkProgress::State::NotStarted;
            } else {
                out.m_state = WorkProgress::State::InProgress;
                // A work on plan stands at the check itself, which makes its delay zero.
                point = c;
            }
        } else if (entry->m_kind == ProgressEntry::Kind::Percent) {
            const double p = entry->m_nValue / 100.0;
            if (entry->m_nValue >= 100) {
                out.m_state = WorkProgress::State::Finished;
                // With finish 12 and check 10 the point is 12, and the delay is -2 if both days
                // are worked. A work due by the check gets no point and so no delay.
                if (ef > c) // finished ahead of plan
                    point = ef;
            } else if (entry->m_nValue <= 0) {
                out.m_state = WorkProgress::State::NotStarted;
                // Nothing is done though the planned start has passed, so the point stays where
                // the working part begins.
                if (es < c)
                    point = begin;
            } else {
                out.m_state = WorkProgress::State::InProgress;
                // The percent is laid along day numbers, rest days included: from 4 to 14, 30
                // percent is day 7.
                point = begin + p * (ef - begin);
            }
        } else {
            const std::int32_t remaining = entry->m_nValue;
            if (remaining <= 0) {
                out.m_state = WorkProgress::State::Finished;
                if (ef > c)
                    point = ef;
            } else {
                // Counts the remaining working days back from the planned finish. With finish 20
                // and 3 remaining, the point is 17, or 16 if one rest day lies between. The entry
                // is not capped at the duration, so the point may fall before the working part.
                const std::optional<std::int64_t> back = calendar.span(
                    work.m_nEarlyFinish, remaining, CWorkingCalendar::Direction::Backward);
                out.m_state = WorkProgress::State::InProgress;
                point = ef - static_cast<double>(back.value_or(0));
                out.m_fRemaining = remaining;
            }
        }
        if (!point)
            continue;
        placePoint(out, work, *point);
        out.m_fDelay = workingTimeBetween(calendar, *point, c);
        if (std::fabs(out.m_fDelay) < kEpsilon)
            out.m_fDelay = 0.0;
        // An entered remaining time is kept as typed; otherwise it is the working time from the
        // point to the planned finish.
        if (out.m_state == WorkProgress::State::InProgress &&
            !(entry && entry->m_kind == ProgressEntry::Kind::Remaining))
            out.m_fRemaining = workingTimeBetween(calendar, *point, ef);
        judge(out);
    }
    return result;
}

std::string dayText(double days)
{
    // Rounding to tenths comes before the whole-number test, so 2.96 prints as 3 and 1.54 as 1.5.
    // A value such as -0.04 rounds to negative zero, which is replaced so that no minus sign
    // shows.
    const double rounded = std::round(days * 10.0) / 10.0;
    char text[32];
    if (std::fabs(rounded - std::round(rounded)) < kEpsilon)
        std::snprintf(text, sizeof text, "%.0f", rounded == 0.0 ? 0.0 : rounded);
    else
        std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
}

// The days named are the excess over the float, not the delay itself.
std::string effectText(const WorkProgress &work)
{
    switch (work.m_effect) {
    case ProgressEffect::Total:
        return "影响总工期 " + dayText(work.m_fEffectDays) + " 天";
    case ProgressEffect::Successors:
        return "影响紧后工作 " + dayText(work.m_fEffectDays) + " 天";
    case ProgressEffect::None:
        break;
    }
    return "无影响";
}

} // namespace ProgressPoints

} // namespace korimo

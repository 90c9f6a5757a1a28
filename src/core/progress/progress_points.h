#pragma once

#include "core/model/progress_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

class CKorimoDoc;

// What a work's delay at a check does to the schedule.
enum class ProgressEffect {
    None,       // within its free float
    Successors, // beyond its free float: its successors move (影响紧后工作)
    Total,      // beyond its total float: the completion date moves (影响总工期)
};

// Where a work stands at a check date, read against the plan of the last analysis.
// Day numbers are those of the schedule (the end of a day); a point may fall inside
// a day, so points and delays are real numbers.
struct WorkProgress
{
    enum class State { Finished, InProgress, NotStarted };

    std::uint32_t m_nWork = 0; // list position
    State m_state = State::NotStarted;
    bool m_bEntered = false;      // an entry of the check matched this work
    bool m_bHasPoint = false;     // the work has a point on the front line
    double m_fPoint = 0.0;        // day number of the point
    std::int32_t m_nPointRow = 0; // row the point is drawn on
    double m_fDelay = 0.0;        // working days behind (negative: ahead)
    double m_fRemaining = 0.0;    // working days still needed after the check (in progress)
    std::int32_t m_nTotalFloat = 0;
    std::int32_t m_nFreeFloat = 0;
    ProgressEffect m_effect = ProgressEffect::None;
    double m_fEffectDays = 0.0; // by how much the delay exceeds the float concerned
};

// The evaluation of one check: one record per work, in list order.
struct CheckEvaluation
{
    std::int64_t m_nCheckDay = 0; // the check date as a day number
    std::vector<WorkProgress> m_works;
};

namespace ProgressPoints {

// The day number of a whole date in the project's schedule (the end of that day).
std::int64_t checkDayOf(const CKorimoDoc &doc, std::int64_t date);

// Points, delays and effects of every work at the check. An entry counts only where
// both its position and its name still match a work; a work without one is taken as
// on plan. nullopt when every weekday rests (no working day to measure with).
std::optional<CheckEvaluation> evaluate(const CKorimoDoc &doc, const CProgressCheck &check);

// "影响总工期 n 天", "影响紧后工作 n 天" or "无影响".
std::string effectText(const WorkProgress &work);
// A number of days as shown: whole numbers plainly, others with one decimal ("1.5").
std::string dayText(double days);

} // namespace ProgressPoints

} // namespace korimo

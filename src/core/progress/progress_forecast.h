#pragma once

#include "core/model/progress_check.h"

#include <cstdint>
#include <optional>

namespace korimo {

class CKorimoDoc;

// The schedule forecast from a check (按进度重新分析): works finished by then keep
// their finish (the planned one, or the check date for those finished ahead), works
// in progress need their remaining working days from the check date, and the rest
// follow their predecessors as planned, starting no earlier than the check date.
// A work without an entry counts as finished or in progress on plan only while its
// predecessors finish, in the forecast, by its planned start; otherwise it starts
// after them with its full duration.
// Reads the document only; its stored results stay as they are.
struct ProgressForecast
{
    std::int32_t m_nPlannedTotal = 0;  // the last analysis's total duration
    std::int32_t m_nForecastTotal = 0; // the forecast's total duration
};

namespace ProgressForecasting {

// nullopt when the works form a loop or no weekday works; the analysis reports those.
std::optional<ProgressForecast> forecast(const CKorimoDoc &doc, const CProgressCheck &check);

} // namespace ProgressForecasting

} // namespace korimo

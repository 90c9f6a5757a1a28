#pragma once

#include "core/interop/csv_table.h"
#include "core/interop/import_warnings.h"
#include "core/model/expected.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace korimo {

class CKorimoDoc;

// The project's calendar below the works of a table, so a table carries everything a
// schedule needs: after an empty row, a row "项目日历", then "开始日期,2025-03-03",
// "每周休息日,星期六、星期日" and one row "休息日,2025-05-01" per rest date.
namespace CsvCalendar {

inline constexpr std::string_view kTitle = "项目日历";

struct Values
{
    std::optional<double> m_dtStart;
    std::optional<std::array<std::int32_t, 7>> m_bWeekRest;
    std::vector<double> m_restDays;
    bool m_bRestDaysGiven = false;
};

void appendRows(const CKorimoDoc &doc, std::vector<CsvTable::Row> &rows);

// One row of the section; line names it in a refusal. An unknown key is a warning.
Outcome readRow(const CsvTable::Row &row, std::size_t line, Values &values,
                ImportWarnings &warnings);

// "2025-03-03" or "2025/3/3" (as spreadsheets rewrite dates) as a whole day number.
std::optional<std::int64_t> dayOf(std::string_view text);

} // namespace CsvCalendar

} // namespace korimo

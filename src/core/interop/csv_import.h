#pragma once

#include "core/interop/import_warnings.h"
#include "core/model/expected.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

class CKorimoDoc;

// What a table does not say about its project.
struct CsvImportOptions
{
    // Each given value wins over the table's own calendar; without either, the start
    // is today and only Sunday rests.
    std::optional<double> m_dtStart;
    std::optional<std::array<std::int32_t, 7>> m_bWeekRest;
    std::optional<std::vector<double>> m_restDays;
};

// Reading a table of works from Excel, WPS or our own export.
namespace CsvImport {

// Replaces doc's project with the table's works: the encoding is detected (byte order
// mark, strict UTF-8, else GB18030), the header row is the first non-empty one and
// names its columns (with the usual synonyms); a name and a duration column are
// required. Columns "资源:<编码>" give the amounts of library resources; a section
// "项目日历" below the works (CsvCalendar) the start date and rest days, where options
// do not give them. A cell that
// cannot be read fails the whole import with its row and column, leaving doc as it
// was. The project is analysed, untitled and modified; gives the warnings.
Expected<ImportWarnings> read(std::string_view bytes, const CsvImportOptions &options,
                              CKorimoDoc &doc);

} // namespace CsvImport

} // namespace korimo

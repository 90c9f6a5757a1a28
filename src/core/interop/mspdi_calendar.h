#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korimo {

// The project calendar of an MS Project XML file as weekly rest flags and rest dates.
struct ImportedCalendar
{
    std::array<std::int32_t, 7> m_bWeekRest{0, 0, 0, 0, 0, 1, 1}; // Monday .. Sunday
    std::vector<std::int64_t> m_restDays;                         // whole day numbers
};

// Reads one Calendar element. Weekdays not listed keep MS Project's standard week
// (Saturday and Sunday rest). Non-working exceptions become rest dates, every date of
// each period; recurring ones are expanded over [spanFirst, spanLast], and so is a
// single period longer than a year. Working exceptions, which a project cannot hold,
// and anything else left out are warnings.
ImportedCalendar ReadCalendar(const pugi::xml_node &calendar, std::int64_t spanFirst,
                              std::int64_t spanLast, std::vector<std::string> &warnings);

} // namespace korimo

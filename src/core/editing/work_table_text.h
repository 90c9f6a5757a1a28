#pragma once

#include "core/model/expected.h"
#include "core/model/gong_zuo.h"
#include "core/model/resource_use.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

// Works as tab-separated text, the form spreadsheets copy and paste: a header row
// "工作名称 持续时间 紧前工作 延迟时间" and one column per resource code used, whose
// cells hold the amounts; one line per work.
std::string WorksAsTableText(std::span<const CGongZuo *const> works);

struct TableTextReading
{
    Outcome m_outcome = Outcome::done();
    std::vector<CGongZuo> m_works;
};

// Reads such text back. The header row is optional; without it the columns are
// name, duration, predecessors and delay, of which the first two are required.
// Resource columns take their records from the library by code. The first cell
// that cannot be read refuses the whole text, with a message naming its row and
// column.
TableTextReading WorksFromTableText(std::string_view text, const ResourceList &library);

} // namespace korimo

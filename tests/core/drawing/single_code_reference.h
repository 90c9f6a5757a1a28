#pragma once

#include "core/drawing/single_code_chart.h"
#include "core/model/work_list.h"

#include <vector>

namespace korimo {

// The single-code chart's walk as the rules state it, scanning the whole list for
// the successors of every box: quadratic, and the reference the fast walk must match.
std::vector<SingleCodePlacement> PlaceSingleCodeBoxesReference(const WorkList &works);

} // namespace korimo

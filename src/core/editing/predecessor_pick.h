#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korimo {

class WorkList;

// The rules of the picker "选择紧前工作", which lists every work in document order.

// One flag per work: ticked when its name equals any item of the text. Items that no
// work bears tick nothing; a name borne by two works ticks both.
std::vector<bool> TickedWorks(const WorkList &works, std::string_view predecessorText);

// The names of the ticked works in document order, joined by ",".
std::string PredecessorTextFromTicks(const WorkList &works, const std::vector<bool> &ticked);

} // namespace korimo

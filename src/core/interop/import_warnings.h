#pragma once

#include <string>
#include <vector>

namespace korimo {

// What an import had to change or leave out, one sentence each, in the order met.
using ImportWarnings = std::vector<std::string>;

} // namespace korimo

#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace korimo {

class CGongZuo;

// The cells of a work's row in the work list ("工作名称" .. "显示位置", "总时差",
// "自由时差") and, the first ten, in the predecessor picker: texts as stored, integers
// as "%d", "是"/"否". The floats are not stored in the file: their cells stay empty
// until an analysis of the session has computed them (floatsKnown).
inline constexpr std::size_t kWorkRowColumns = 13;
std::array<std::string, kWorkRowColumns> WorkRowTexts(const CGongZuo &work, bool floatsKnown);

} // namespace korimo

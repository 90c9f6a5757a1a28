#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace korimo {

class CGongZuo;

// The cells of a work's row in the work list ("工作名称" .. "显示位置") and, without the
// last one, in the predecessor picker: texts as stored, integers as "%d", "是"/"否".
inline constexpr std::size_t kWorkRowColumns = 11;
std::array<std::string, kWorkRowColumns> WorkRowTexts(const CGongZuo &work);

} // namespace korimo

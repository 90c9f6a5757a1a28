#pragma once

namespace korimo {

// The texts about resources that the resource library dialog and a work's resource
// picker both show.
namespace resource_texts {

inline constexpr const char *kDuplicateCode = "已存在相同编号的资源!";
inline constexpr const char *kSelectResourceFirst = "请先选择一个资源!";

} // namespace resource_texts

} // namespace korimo

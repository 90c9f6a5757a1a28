/*
 * Gathers the messages and default texts of work editing, so that commands and dialogs share one
 * wording.
 */
#pragma once

#include "core/model/number_text.h"
#include "core/model/resource_texts.h"

namespace korimo {

// The program's own texts of the work editing commands and dialogs.
namespace editing_texts {

inline constexpr const char *kNewWorkName = "新工作";
inline constexpr const char *kSelectWorkFirst = "请先选择工作!";
inline constexpr const char *kConfirmDelete = "是否真的要删除此工作?";
inline constexpr const char *kDuplicateName = "有重名情况,不能修改!";
inline constexpr const char *kNegativeDuration = "持续时间不能小于0,修改没有成功!";
// A comma separates names in a predecessor text, so a name containing one would be read back as
// two.
inline constexpr const char *kNameWithComma = "工作名称不能含有逗号!";
inline constexpr const char *kNegativeDelay = "延迟时间不能小于0,修改没有成功!";
// This and the next text are aliases, so resource messages have one source.
inline constexpr const char *kSelectResourceFirst = resource_texts::kSelectResourceFirst;
inline constexpr const char *kDuplicateResourceCode = resource_texts::kDuplicateCode;
inline constexpr const char *kEnterInteger = "请输入一个整数。";
inline constexpr const char *kEnterNumber = NumberText::kNotANumber;

} // namespace editing_texts

} // namespace korimo

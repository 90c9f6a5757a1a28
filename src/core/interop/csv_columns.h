/*
 * Holds the header texts of the exchanged tables as shared constants, so that each column's
 * spelling is fixed in one place; changing a text changes the table format itself.
 */
#pragma once

#include <string_view>

namespace korimo {

// Header texts of the exchanged tables.
namespace CsvColumns {

inline constexpr std::string_view kName = "工作名称";
inline constexpr std::string_view kDuration = "持续时间";
inline constexpr std::string_view kPredecessors = "紧前工作";
inline constexpr std::string_view kDelay = "延迟时间";
inline constexpr std::string_view kFinalPredecessor = "最终紧前工作";
inline constexpr std::string_view kEarlyStart = "最早开始";
inline constexpr std::string_view kEarlyFinish = "最早结束";
inline constexpr std::string_view kLateStart = "最迟开始";
inline constexpr std::string_view kLateFinish = "最迟结束";
inline constexpr std::string_view kTotalFloat = "总时差";
inline constexpr std::string_view kFreeFloat = "自由时差";
inline constexpr std::string_view kCritical = "关键工作";
// The calendar section below the works uses this same text as a row key.
inline constexpr std::string_view kStartDate = "开始日期";
inline constexpr std::string_view kFinishDate = "结束日期";
// Not a whole header: the resource code follows the colon directly, one column per code.
inline constexpr std::string_view kResourcePrefix = "资源:";

} // namespace CsvColumns

} // namespace korimo

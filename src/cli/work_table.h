#pragma once

#include "cli/text_table.h"
#include "core/editing/work_row_texts.h"

#include <array>
#include <string>

namespace korimo {

class CKorimoDoc;

// The titles of the work list's columns, as the editor shows them.
inline constexpr std::array<const char *, kWorkRowColumns> kWorkColumnTitles{
    "工作名称",     "持续时间", "紧前工作", "最终紧前工作", "开始时间", "结束时间", "最迟开始时间",
    "最迟结束时间", "关键工作", "节点编号", "显示位置",     "总时差",   "自由时差", "延迟时间"};

// A cell as the terminal shows it: undecodable bytes as U+FFFD.
std::string DisplayCell(const std::string &cell);

// The works as the editor's list shows them, one row a work, the duration and the
// delay right-aligned.
TextTable WorkTable(const CKorimoDoc &doc);

} // namespace korimo

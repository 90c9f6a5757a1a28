#pragma once

#include "core/model/expected.h"
#include "core/model/korimo_doc.h"
#include "core/model/resource_texts.h"
#include "core/model/resource_use.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace korimo {

// The rules of the resource library dialog. The dialog edits the document's library
// in place: every applied change takes effect at once and marks the document
// modified. Rows of the dialog's list are indexes into the library; `selected` is the
// list's selection mark (nullopt when no row is selected).
namespace ResourceLibrary {

// The category drop-down, in its order.
inline constexpr std::array<const char *, 5> kCategories = {"人工", "材料", "主材", "机械", "其它"};

inline constexpr const char *kEmptyCodeOrName = "编码和名称不能为空!";
inline constexpr const char *kDuplicateCode = resource_texts::kDuplicateCode;
inline constexpr const char *kCodeOfAnother = "已存在相同编号的资源,请先选择那个资源!";
inline constexpr const char *kNoSelection = resource_texts::kSelectResourceFirst;

// The "显示" box as the library stores it.
inline float showFlag(bool shown)
{
    return shown ? 1.0f : 0.0f;
}
inline bool isShown(const ResourceUse &entry)
{
    return entry.m_fAmount != 0.0f;
}

// The six texts of a list row: code, name, unit, price as "%.2f", category, "是"/"否".
std::array<std::string, 6> listRow(const ResourceUse &entry);

// `editRow` is the dialog's current resource, its m_fAmount the show flag.
Outcome add(CKorimoDoc &doc, const ResourceUse &editRow);
// Places the new entry before the selected one.
Outcome insert(CKorimoDoc &doc, const ResourceUse &editRow, std::optional<std::size_t> selected);
Outcome remove(CKorimoDoc &doc, std::optional<std::size_t> selected);
// Overwrites the selected entry; keeping its own code is allowed.
Outcome modify(CKorimoDoc &doc, const ResourceUse &editRow, std::optional<std::size_t> selected);

// The current resource taken from the selected row as the list shows it, so the
// price comes back rounded to two decimals; refused when no row is selected.
Expected<ResourceUse> fillFromRow(const ResourceList &library, std::optional<std::size_t> selected);

} // namespace ResourceLibrary

} // namespace korimo

#pragma once

#include "core/model/expected.h"
#include "core/model/korimo_doc.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

// The working copy of the rest-day dialog: the weekly flags and the list of rest dates,
// in the order entered (repeats allowed). The document changes only on confirm.
class CRestDayEditor
{
public:
    static constexpr const char *kNoSelection = "请先选择休息日!";
    // The weekday boxes, in the order of the document's flags (Monday first).
    static constexpr std::array<const char *, 7> kWeekdayLabels = {
        "星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期天"};

    explicit CRestDayEditor(const CKorimoDoc &doc);

    const std::vector<double> &dates() const { return m_dates; }
    std::array<std::int32_t, 7> &weekRest() { return m_bWeekRest; }
    const std::array<std::int32_t, 7> &weekRest() const { return m_bWeekRest; }

    void add(double date);
    // Places the date before the selected row.
    Outcome insert(std::optional<std::size_t> selected, double date);
    Outcome remove(std::optional<std::size_t> selected);

    // Writes the flags and the dates back and marks the document modified, even when
    // nothing changed.
    void confirm(CKorimoDoc &doc) const;

private:
    std::array<std::int32_t, 7> m_bWeekRest{};
    std::vector<double> m_dates;
};

// A rest date as the list shows it: "%d年%d月%d日" without leading zeros.
std::string RestDayText(double date);

} // namespace korimo

#pragma once

#include "core/model/gong_zuo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korimo {

// The cells of a work's row in the work list ("工作名称" .. "显示位置", "总时差",
// "自由时差", "延迟时间") and, the first ten, in the predecessor picker: texts as
// stored, integers as "%d", "是"/"否". The floats are not stored in the file: their
// cells stay empty until an analysis of the session has computed them (floatsKnown).
inline constexpr std::size_t kWorkRowColumns = 14;
std::array<std::string, kWorkRowColumns> WorkRowTexts(const CGongZuo &work, bool floatsKnown);

// The same cells in the same order, handed to text(std::string_view) and, for the
// integers, to number(std::int32_t), without making a string for each: for writers of
// whole tables. WorkRowTexts is this with every cell made a string.
template <typename Text, typename Number>
void VisitWorkRowCells(const CGongZuo &work, bool floatsKnown, Text &&text, Number &&number)
{
    text(work.m_strName);
    number(work.m_nDuration);
    text(work.m_strPredecessors);
    text(work.m_strFinalPred);
    number(work.m_nEarlyStart);
    number(work.m_nEarlyFinish);
    number(work.m_nLateStart);
    number(work.m_nLateFinish);
    text(work.m_bCritical != 0 ? "是" : "否");
    number(work.m_nEndNode);
    number(work.m_nRow);
    if (floatsKnown) {
        number(work.m_nTotalFloat);
        number(work.m_nFreeFloat);
    } else {
        text({});
        text({});
    }
    number(work.m_nDelay);
}

} // namespace korimo

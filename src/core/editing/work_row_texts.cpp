#include "core/editing/work_row_texts.h"

#include "core/model/gong_zuo.h"

namespace korimo {

std::array<std::string, kWorkRowColumns> WorkRowTexts(const CGongZuo &work, bool floatsKnown)
{
    return {work.m_strName,
            std::to_string(work.m_nDuration),
            work.m_strPredecessors,
            work.m_strFinalPred,
            std::to_string(work.m_nEarlyStart),
            std::to_string(work.m_nEarlyFinish),
            std::to_string(work.m_nLateStart),
            std::to_string(work.m_nLateFinish),
            work.m_bCritical != 0 ? "是" : "否",
            std::to_string(work.m_nEndNode),
            std::to_string(work.m_nRow),
            floatsKnown ? std::to_string(work.m_nTotalFloat) : std::string(),
            floatsKnown ? std::to_string(work.m_nFreeFloat) : std::string()};
}

} // namespace korimo

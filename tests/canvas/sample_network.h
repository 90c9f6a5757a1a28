#pragma once

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

namespace korimo {

// A small project with its computed fields set as an analysis leaves them: a
// critical chain A-B-D-F, a side branch C (with a start delay) and E on row 1, and
// one shown resource used by three works.
inline void FillSampleNetwork(CKorimoDoc &doc)
{
    struct SampleWork
    {
        const char *name;
        int duration;
        const char *preds;
        const char *finalPred;
        int delay, es, ef, ls, lf, startNode, endNode, startRow, row, critical;
        float amount;
    };
    const SampleWork sampleWorks[] = {
        {"基础工程", 5, "", "", 0, 0, 5, 0, 5, 1, 2, 0, 0, 1, 4.0f},
        {"主体结构", 10, "基础工程", "基础工程", 0, 5, 15, 5, 15, 2, 3, 0, 0, 1, 8.0f},
        {"水电预埋", 4, "基础工程", "基础工程", 2, 5, 11, 7, 15, 2, 4, 0, 1, 0, 0.0f},
        {"装饰装修", 6, "主体结构,水电预埋", "主体结构", 0, 15, 21, 15, 21, 3, 5, 0, 0, 1, 6.0f},
        {"室外工程", 3, "水电预埋", "水电预埋", 0, 11, 14, 20, 23, 4, 6, 1, 1, 0, 0.0f},
        {"竣工验收", 2, "装饰装修,室外工程", "装饰装修", 0, 21, 23, 21, 23, 5, 7, 0, 0, 1, 0.0f},
    };
    doc.m_strProject = "综合办公楼";
    doc.m_strDrafter = "vek";
    doc.m_dtStart = OleDate::fromYmd({2005, 3, 1});
    doc.m_nDateInterval = 1;
    doc.m_nTotalDuration = 23;
    doc.m_resourceLib.push_back({"R01", "混凝土工", "人", 120.0f, "人工", 1.0f});
    for (const SampleWork &s : sampleWorks) {
        CGongZuo &work = doc.m_works.append();
        work.m_strName = s.name;
        work.m_nDuration = s.duration;
        work.m_strPredecessors = s.preds;
        work.m_strFinalPred = s.finalPred;
        work.m_nDelay = s.delay;
        work.m_nEarlyStart = s.es;
        work.m_nEarlyFinish = s.ef;
        work.m_nLateStart = s.ls;
        work.m_nLateFinish = s.lf;
        work.m_nStartNode = s.startNode;
        work.m_nEndNode = s.endNode;
        work.m_nStartRow = s.startRow;
        work.m_nRow = s.row;
        work.m_bCritical = s.critical;
        if (s.amount > 0)
            work.m_resources.push_back({"R01", "混凝土工", "人", 120.0f, "人工", s.amount});
    }
}

} // namespace korimo

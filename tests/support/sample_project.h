#pragma once

#include "core/model/korimo_doc.h"
#include "core/model/ole_date.h"

#include <string>

namespace korimo {

// A small project that sets every stored field to a value of its own, so a field
// written in the wrong place or not at all shows up in a round trip.
inline void fillSampleProject(CKorimoDoc &doc)
{
    doc.DeleteContents(OleDate::fromYmd({2024, 3, 1}) + 0.375);
    doc.m_strProject = "办公楼工程";
    doc.m_strPassword = "mì码";
    doc.m_strDrafter = "张三";
    doc.m_nReserved = 7;
    doc.m_nTotalDuration = 42;
    doc.m_nDateInterval = 3;
    doc.m_bWeekRest = {0, 0, 0, 0, 0, 1, 1};
    doc.m_restDays = {OleDate::fromYmd({2024, 5, 1}), OleDate::fromYmd({2024, 10, 1})};
    doc.m_strDesignUnit = "设计院";
    doc.m_strSupervisor = "监理公司";
    doc.m_strManager = "李四";
    doc.m_strSpare = "备用€";
    doc.m_strChecker = "王五";
    doc.m_strReviewer = std::string(128, 'r');

    CGongZuo &first = doc.m_works.append();
    first.m_strName = "土方开挖";
    first.m_nDuration = 5;
    first.m_nDelay = 1;
    first.m_nEarlyStart = 1;
    first.m_nLateFinish = 2;
    first.m_nLateStart = 3;
    first.m_nEarlyFinish = 4;
    first.m_nStartNode = 5;
    first.m_nEndNode = 6;
    first.m_nReserved1 = 7;
    first.m_nStartRow = 8;
    first.m_nReserved2 = 9;
    first.m_nRow = 10;
    first.m_nReserved3 = 11;
    first.m_bCritical = 1;
    first.m_nRowSpan = 12;
    first.m_resources.push_back({"R01", "人工", "工日", 120.5f, "人工", 30.0f});
    first.m_resources.push_back({"M02", "混凝土", "立方米", 380.0f, "材料", 12.25f});

    CGongZuo &second = doc.m_works.append();
    second.m_strName = "垫层";
    second.m_nDuration = 2;
    second.m_strPredecessors = "土方开挖，A,B";
    second.m_strFinalPred = "土方开挖";
    second.m_nEarlyStart = -3;

    doc.m_resourceLib.push_back({"R01", "人工", "工日", 120.5f, "人工", 1.0f});
    doc.m_resourceLib.push_back({"M02", "混凝土", "立方米", 380.0f, "材料", 0.0f});
}

} // namespace korimo

#pragma once

#include "core/editor/document_change.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korimo {

class CKorimoDoc;

// Every project-wide value that an edit can change: particulars, calendar and date
// interval. The works, the library and the analysis's total duration are not part
// of it.
struct CProjectParticulars
{
    std::string m_strProducer;
    std::string m_strProject;
    double m_dtStart = 0.0;
    std::string m_strPassword;
    std::string m_strDrafter;
    std::int32_t m_nReserved = 0;
    std::int16_t m_nDateInterval = 0;
    std::array<std::int32_t, 7> m_bWeekRest{};
    std::vector<double> m_restDays;
    std::string m_strDesignUnit;
    std::string m_strSupervisor;
    std::string m_strManager;
    std::string m_strSpare;
    std::string m_strChecker;
    std::string m_strReviewer;

    bool operator==(const CProjectParticulars &) const = default;
};

CProjectParticulars ParticularsOf(const CKorimoDoc &doc);
void RestoreParticulars(const CProjectParticulars &values, CKorimoDoc &doc);

// Which kinds of change lie between two sets of values.
CDocumentChange ParticularsChange(const CProjectParticulars &before,
                                  const CProjectParticulars &after);

} // namespace korimo

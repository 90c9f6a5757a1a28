/*
 * Empties a project to its defaults and carries title texts from one document to another. The
 * modified flag and the change count are left alone by both.
 */
#include "core/model/korimo_doc.h"

#include "core/model/ole_date.h"

namespace korimo {

void CKorimoDoc::DeleteContents()
{
    DeleteContents(OleDate::now());
}

// Taking the time as a parameter lets a caller fix the start date.
void CKorimoDoc::DeleteContents(double now)
{
    m_strProducer = kProducer;
    m_strProject.clear();
    m_dtStart = now;
    m_strPassword.clear();
    m_strDrafter = kDefaultDrafter;
    m_nReserved = 0;
    m_nTotalDuration = 0;
    m_nDateInterval = kDefaultDateInterval;
    // Monday comes first, so the last entry makes Sunday the one weekly rest day.
    m_bWeekRest = {0, 0, 0, 0, 0, 0, 1};
    m_restDays.clear();
    m_works.clear();
    m_resourceLib.clear();
    m_bFloatsKnown = false;
    m_progressChecks.clear();
    // The title texts carry over to the next project on purpose.
}

void CKorimoDoc::KeepTitleTextsOf(const CKorimoDoc &previous)
{
    m_strDesignUnit = previous.m_strDesignUnit;
    m_strSupervisor = previous.m_strSupervisor;
    m_strManager = previous.m_strManager;
    m_strSpare = previous.m_strSpare;
    m_strChecker = previous.m_strChecker;
    m_strReviewer = previous.m_strReviewer;
}

} // namespace korimo

/*
 * Puts a completely read import into the document. The document is emptied first, then filled, and
 * analysed last, since the analysis works on the filled document. A loop or a calendar without
 * working days only adds a warning, and the imported works stay.
 */
#include "core/interop/imported_project.h"

#include "core/analysis/network_analysis.h"
#include "core/model/korimo_doc.h"

namespace korimo {

void AdoptImportedProject(ImportedProject &&imported, CKorimoDoc &doc,
                          std::vector<std::string> &warnings)
{
    doc.DeleteContents(imported.m_dtStart);
    doc.m_dtStart = imported.m_dtStart;
    if (imported.m_strProject)
        doc.m_strProject = std::move(*imported.m_strProject);
    if (imported.m_strDrafter)
        doc.m_strDrafter = std::move(*imported.m_strDrafter);
    if (imported.m_strManager)
        doc.m_strManager = std::move(*imported.m_strManager);
    if (imported.m_strDesignUnit)
        doc.m_strDesignUnit = std::move(*imported.m_strDesignUnit);
    if (imported.m_bWeekRest)
        doc.m_bWeekRest = *imported.m_bWeekRest;
    if (imported.m_restDays)
        doc.m_restDays = std::move(*imported.m_restDays);
    doc.m_works = std::move(imported.m_works);
    // Taken without a check, unlike the optional parts, so an importer must hand over the whole
    // library even when it added nothing to it.
    doc.m_resourceLib = std::move(imported.m_resourceLib);
    doc.SetModifiedFlag(true);

    const AnalysisOutcome outcome = AnalyseNetwork(doc);
    if (outcome.m_status == AnalysisOutcome::Status::Loop)
        warnings.push_back(AnalysisText::loopMessage(outcome.m_strLoopWork));
    else if (outcome.m_status == AnalysisOutcome::Status::NoWorkingDay)
        warnings.push_back(AnalysisText::kNoWorkingDayMessage);
}

} // namespace korimo

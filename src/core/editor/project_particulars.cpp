/*
 * Copies the project-wide values out of the document and back as one unit, and tells from two such
 * copies which kinds of change lie between them. Differences are sorted into calendar and other
 * particulars, and the layout flag follows from either.
 */
#include "core/editor/project_particulars.h"

#include "core/model/korimo_doc.h"

#include <cstring>

namespace korimo {

namespace {

// Dates compare by their bits, so that an edit to a NaN read from a file is seen.
bool sameDate(double a, double b)
{
    // With == a NaN would differ even from itself; by bits, an unchanged one counts as the same.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameDates(const std::vector<double> &a, const std::vector<double> &b)
{
    // The empty case is settled first because data() may then be null, which memcmp must not be
    // given. Order counts: the same dates in another order are a difference.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

} // namespace

CProjectParticulars ParticularsOf(const CKorimoDoc &doc)
{
    // Filled by position, so this order must follow the member declarations of
    // CProjectParticulars; two swapped strings would still compile.
    return {doc.m_strProducer, doc.m_strProject,    doc.m_dtStart,       doc.m_strPassword,
            doc.m_strDrafter,  doc.m_nReserved,     doc.m_nDateInterval, doc.m_bWeekRest,
            doc.m_restDays,    doc.m_strDesignUnit, doc.m_strSupervisor, doc.m_strManager,
            doc.m_strSpare,    doc.m_strChecker,    doc.m_strReviewer};
}

void RestoreParticulars(const CProjectParticulars &values, CKorimoDoc &doc)
{
    // Each field captured by ParticularsOf needs its line here, or an undo would leave the edited
    // value standing. The modified mark is left to the caller.
    doc.m_strProducer = values.m_strProducer;
    doc.m_strProject = values.m_strProject;
    doc.m_dtStart = values.m_dtStart;
    doc.m_strPassword = values.m_strPassword;
    doc.m_strDrafter = values.m_strDrafter;
    doc.m_nReserved = values.m_nReserved;
    doc.m_nDateInterval = values.m_nDateInterval;
    doc.m_bWeekRest = values.m_bWeekRest;
    doc.m_restDays = values.m_restDays;
    doc.m_strDesignUnit = values.m_strDesignUnit;
    doc.m_strSupervisor = values.m_strSupervisor;
    doc.m_strManager = values.m_strManager;
    doc.m_strSpare = values.m_strSpare;
    doc.m_strChecker = values.m_strChecker;
    doc.m_strReviewer = values.m_strReviewer;
}

CDocumentChange ParticularsChange(const CProjectParticulars &before,
                                  const CProjectParticulars &after)
{
    CDocumentChange change;
    change.m_bCalendar = !sameDate(before.m_dtStart, after.m_dtStart) ||
                         before.m_nDateInterval != after.m_nDateInterval ||
                         before.m_bWeekRest != after.m_bWeekRest ||
                         !sameDates(before.m_restDays, after.m_restDays);
    // The calendar fields are evened out so that the comparison is about the others. A field added
    // to the struct therefore counts as a particulars change unless it is evened out here too.
    CProjectParticulars texts = after;
    texts.m_dtStart = before.m_dtStart;
    texts.m_nDateInterval = before.m_nDateInterval;
    texts.m_bWeekRest = before.m_bWeekRest;
    texts.m_restDays = before.m_restDays;
    change.m_bParticulars = !(texts == before);
    // The drawings show the calendar's dates and the title block's texts.
    change.m_bLayout = change.m_bCalendar || change.m_bParticulars;
    return change;
}

} // namespace korimo

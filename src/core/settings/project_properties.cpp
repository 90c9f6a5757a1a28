/*
 * Copies the project particulars out of the document into a separate value, checks the texts in
 * such a value, and copies it back. ApplyProjectProperties does no checking itself, so
 * CheckProjectProperties has to run first if unstorable text is to stay out of the document.
 * DateWithDay only computes a date and touches no document.
 */
#include "core/settings/project_properties.h"

#include "core/model/korimo_doc.h"
#include "core/model/text_codec.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace korimo {

CProjectProperties ProjectPropertiesOf(const CKorimoDoc &doc)
{
    CProjectProperties values;
    values.m_strProject = doc.m_strProject;
    values.m_dtStart = doc.m_dtStart;
    values.m_strDesignUnit = doc.m_strDesignUnit;
    values.m_strSupervisor = doc.m_strSupervisor;
    values.m_strManager = doc.m_strManager;
    values.m_strDrafter = doc.m_strDrafter;
    values.m_strChecker = doc.m_strChecker;
    values.m_strReviewer = doc.m_strReviewer;
    values.m_strPassword = doc.m_strPassword;
    return values;
}

// A field added to CProjectProperties must be copied both here and in ProjectPropertiesOf;
// otherwise its edit is lost or its default overwrites the document.
void ApplyProjectProperties(const CProjectProperties &values, CKorimoDoc &doc)
{
    doc.m_strProject = values.m_strProject;
    doc.m_dtStart = values.m_dtStart;
    doc.m_strDesignUnit = values.m_strDesignUnit;
    doc.m_strSupervisor = values.m_strSupervisor;
    doc.m_strManager = values.m_strManager;
    doc.m_strDrafter = values.m_strDrafter;
    doc.m_strChecker = values.m_strChecker;
    doc.m_strReviewer = values.m_strReviewer;
    doc.m_strPassword = values.m_strPassword;
    doc.SetModifiedFlag(true);
}

Outcome CheckProjectProperties(const CProjectProperties &values)
{
    // In the order the dialog lays the fields out, so the message names the first one met.
    const std::pair<const std::string *, std::string_view> fields[] = {
        {&values.m_strProject, "工程名称"},    {&values.m_strDesignUnit, "设计单位"},
        {&values.m_strSupervisor, "监理单位"}, {&values.m_strManager, "负责人"},
        {&values.m_strDrafter, "制图人"},      {&values.m_strChecker, "校核人"},
        {&values.m_strReviewer, "审核人"},     {&values.m_strPassword, "密码"},
    };
    // The array holds pointers into values, so no text is copied. The start date has no entry
    // because it is a number.
    for (const auto &[text, label] : fields) {
        if (Outcome stored = TextCodec::checkStorable(*text, label); !stored)
            return stored;
    }
    return Outcome::done();
}

double DateWithDay(double stored, std::int64_t day)
{
    // A stored date's time of day is the size of its fraction, for negative dates too.
    const double time = std::isfinite(stored) ? std::fabs(stored - std::trunc(stored)) : 0.0;
    const double whole = static_cast<double>(day);
    // The time is added away from zero: with 45000.25 stored, day 45010 gives 45010.25 and day -5
    // gives -5.25, both six in the morning. A stored NaN or infinity counts as midnight.
    return day < 0 ? whole - time : whole + time;
}

} // namespace korimo

/*
 * Edits rest days on a copy and writes them to the document on confirm. The constructor copies the
 * weekly flags and dates; add, insert and remove then change only the copied dates, and dropping
 * the editor discards the edits. RestDayText turns one stored date into its list text.
 */
#include "core/settings/rest_day_rules.h"

#include "core/model/ole_date.h"

#include <iterator>

namespace korimo {

CRestDayEditor::CRestDayEditor(const CKorimoDoc &doc)
    : m_bWeekRest(doc.m_bWeekRest), m_dates(doc.m_restDays)
{
}

void CRestDayEditor::add(double date)
{
    m_dates.push_back(date);
}

Outcome CRestDayEditor::insert(std::optional<std::size_t> selected, double date)
{
    // With no dates yet, no index passes this test, so the first date has to come through add.
    if (!selected || *selected >= m_dates.size())
        return Problem(kNoSelection);
    m_dates.insert(std::next(m_dates.begin(), static_cast<std::ptrdiff_t>(*selected)), date);
    return Outcome::done();
}

Outcome CRestDayEditor::remove(std::optional<std::size_t> selected)
{
    if (!selected || *selected >= m_dates.size())
        return Problem(kNoSelection);
    m_dates.erase(std::next(m_dates.begin(), static_cast<std::ptrdiff_t>(*selected)));
    return Outcome::done();
}

void CRestDayEditor::confirm(CKorimoDoc &doc) const
{
    doc.m_bWeekRest = m_bWeekRest;
    // Replaces the document's whole list, including dates changed there since the editor was
    // built.
    doc.m_restDays = m_dates;
    doc.SetModifiedFlag(true);
}

std::string RestDayText(double date)
{
    const std::optional<std::int64_t> day = OleDate::wholeDay(date);
    // A file may carry a date the date type cannot represent; list it, do not guess.
    if (!day)
        return "无效日期";
    const OleDate::Ymd ymd = OleDate::ymdFromDay(*day);
    return std::to_string(ymd.year) + "年" + std::to_string(ymd.month) + "月" +
           std::to_string(ymd.day) + "日";
}

} // namespace korimo

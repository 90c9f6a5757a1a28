/*
 * Holds the two lists of a resource picker, library and chosen, as rows of display text. The
 * constructor formats both lists, add and remove edit the chosen rows, and result turns them back
 * into resource uses. Because the text is the working state, amounts and prices come back as
 * displayed.
 */
#include "core/editing/resource_pick.h"

#include "core/editing/editing_texts.h"
#include "core/model/number_text.h"

#include <algorithm>

namespace korimo {

namespace {

// Text that cannot be read as a number counts as 0, so reading back does not fail.
float readBack(const std::string &text)
{
    return NumberText::readDecimal(text).value_or(0.0f);
}

} // namespace

CResourcePick::CResourcePick(const ResourceList &library, const ResourceList &chosen)
{
    m_libraryRows.reserve(library.size());
    // Library rows leave the amount empty, since an amount belongs to a chosen use.
    for (const ResourceUse &entry : library)
        m_libraryRows.push_back({entry.m_strCode,
                                 entry.m_strName,
                                 entry.m_strUnit,
                                 {},
                                 NumberText::twoDecimals(entry.m_fPrice),
                                 entry.m_strCategory});
    m_chosenRows.reserve(chosen.size());
    for (const ResourceUse &use : chosen)
        m_chosenRows.push_back({use.m_strCode, use.m_strName, use.m_strUnit,
                                NumberText::twoDecimals(use.m_fAmount),
                                NumberText::twoDecimals(use.m_fPrice), use.m_strCategory});
}

Outcome CResourcePick::add(std::optional<std::size_t> libraryRow)
{
    if (!libraryRow || *libraryRow >= m_libraryRows.size())
        return Problem(editing_texts::kSelectResourceFirst);
    const ResourcePickRow &entry = m_libraryRows[*libraryRow];
    // The code alone identifies a resource; equal names are accepted. Rows passed to the
    // constructor do not go through this test.
    const bool codeTaken =
        std::any_of(m_chosenRows.begin(), m_chosenRows.end(),
                    [&](const ResourcePickRow &row) { return row.m_strCode == entry.m_strCode; });
    if (codeTaken)
        return Problem(editing_texts::kDuplicateResourceCode);
    // A new row's amount is the plain "0", not "0.00".
    m_chosenRows.push_back({entry.m_strCode, entry.m_strName, entry.m_strUnit, std::string(1, '0'),
                            entry.m_strPrice, entry.m_strCategory});
    return Outcome::done();
}

Outcome CResourcePick::remove(std::optional<std::size_t> chosenRow)
{
    // The check must come before the erase, which dereferences the optional and needs an existing
    // row.
    Outcome check = checkChosenRow(chosenRow);
    if (!check.ok())
        return check;
    m_chosenRows.erase(m_chosenRows.begin() + static_cast<std::ptrdiff_t>(*chosenRow));
    return Outcome::done();
}

Outcome CResourcePick::checkChosenRow(std::optional<std::size_t> chosenRow) const
{
    if (!chosenRow || *chosenRow >= m_chosenRows.size())
        return Problem(editing_texts::kSelectResourceFirst);
    return Outcome::done();
}

// Unlike add and remove, this and the amount methods take a plain index, and at() throws when it
// is out of range; checkChosenRow lets a caller test a selection first.
std::string CResourcePick::amountPrompt(std::size_t chosenRow) const
{
    const ResourcePickRow &row = m_chosenRows.at(chosenRow);
    std::string prompt = "编号:";
    prompt.append(row.m_strCode).append(" 名称:").append(row.m_strName);
    prompt.append(" 单位:").append(row.m_strUnit).append(" 类别:").append(row.m_strCategory);
    return prompt;
}

float CResourcePick::amountOf(std::size_t chosenRow) const
{
    return readBack(m_chosenRows.at(chosenRow).m_strAmount);
}

void CResourcePick::setAmount(std::size_t chosenRow, float amount)
{
    // Rounds on storing: 1.239 becomes "1.24", and amountOf then returns 1.24.
    m_chosenRows.at(chosenRow).m_strAmount = NumberText::twoDecimals(amount);
}

ResourceList CResourcePick::result() const
{
    ResourceList uses;
    uses.reserve(m_chosenRows.size());
    // Prices pass through two-decimal text as well, so extra decimals from the input lists are
    // gone here. The initializer order is that of ResourceUse, with the amount last, not that of
    // the row.
    for (const ResourcePickRow &row : m_chosenRows)
        uses.push_back({row.m_strCode, row.m_strName, row.m_strUnit, readBack(row.m_strPrice),
                        row.m_strCategory, readBack(row.m_strAmount)});
    return uses;
}

} // namespace korimo

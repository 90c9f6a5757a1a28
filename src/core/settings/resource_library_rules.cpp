/*
 * Checks and carries out the edits of the resource library held in the document. Each edit runs
 * its checks before it touches the list, so a refused one leaves both the library and the modified
 * flag alone. Accepted rows pass through entryFrom, which settles the show flag kept in m_fAmount.
 * In the other direction, fillFromRow rebuilds an edit row from the texts that listRow produces,
 * so those two must agree on column order and wording.
 */
#include "core/settings/resource_library_rules.h"

#include "core/model/number_text.h"
#include "core/model/text_codec.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace korimo {

namespace ResourceLibrary {

namespace {

// Guards the indexing and iterator arithmetic below: a missing selection and an index past the
// end, such as one left over from a longer list, are both refused. In an empty library no row is
// valid.
bool isValidRow(const ResourceList &library, std::optional<std::size_t> selected)
{
    return selected && *selected < library.size();
}

// Codes are compared byte for byte, so "a1" and "A1" count as different.
bool hasCode(const ResourceList &library, const std::string &code)
{
    return std::any_of(library.begin(), library.end(),
                       [&](const ResourceUse &entry) { return entry.m_strCode == code; });
}

// Normalises the flag so the library only ever holds 1.0 or 0.0.
ResourceUse entryFrom(const ResourceUse &editRow)
{
    ResourceUse entry = editRow;
    // A nonzero amount counts as shown, so 0.5 is stored as 1.0.
    entry.m_fAmount = showFlag(isShown(editRow));
    return entry;
}

bool lacksCodeOrName(const ResourceUse &editRow)
{
    return editRow.m_strCode.empty() || editRow.m_strName.empty();
}

// The library file could not hold the text; refuse it where it is typed.
Outcome checkStorable(const ResourceUse &editRow)
{
    for (const auto &[text, label] : {std::pair{&editRow.m_strCode, "编码"},
                                      {&editRow.m_strName, "名称"},
                                      {&editRow.m_strUnit, "单位"},
                                      {&editRow.m_strCategory, "类别"}}) {
        if (Outcome stored = TextCodec::checkStorable(*text, label); !stored)
            return stored;
    }
    return Outcome::done();
}

// What keeps the edit row from becoming an entry, checked in the order the user hears it.
Outcome checkEntry(const ResourceUse &editRow)
{
    if (lacksCodeOrName(editRow))
        return Problem(kEmptyCodeOrName);
    return checkStorable(editRow);
}

// The same for a new entry, whose code no entry may have yet.
Outcome checkNewEntry(const ResourceList &library, const ResourceUse &editRow)
{
    // The text checks come first, so a row with an empty code is reported as such and never as a
    // duplicate.
    if (Outcome entry = checkEntry(editRow); !entry)
        return entry;
    if (hasCode(library, editRow.m_strCode))
        return Problem(kDuplicateCode);
    return Outcome::done();
}

} // namespace

std::array<std::string, 6> listRow(const ResourceUse &entry)
{
    // fillFromRow reads these columns by index and compares the last one with "是"; a change here
    // has to be made there too.
    return {entry.m_strCode,     entry.m_strName,
            entry.m_strUnit,     NumberText::twoDecimals(entry.m_fPrice),
            entry.m_strCategory, isShown(entry) ? "是" : "否"};
}

Outcome add(CKorimoDoc &doc, const ResourceUse &editRow)
{
    if (Outcome entry = checkNewEntry(doc.m_resourceLib, editRow); !entry)
        return entry;
    doc.m_resourceLib.push_back(entryFrom(editRow));
    doc.SetModifiedFlag(true);
    return Outcome::done();
}

Outcome insert(CKorimoDoc &doc, const ResourceUse &editRow, std::optional<std::size_t> selected)
{
    if (Outcome entry = checkNewEntry(doc.m_resourceLib, editRow); !entry)
        return entry;
    if (!isValidRow(doc.m_resourceLib, selected))
        return Problem(kNoSelection);
    // Inserting at the selected index pushes that entry and the ones after it down by one: with
    // row 0 selected the new entry becomes the first. An empty library has no row to select, so
    // its first entry has to come through add.
    doc.m_resourceLib.insert(
        std::next(doc.m_resourceLib.begin(), static_cast<std::ptrdiff_t>(*selected)),
        entryFrom(editRow));
    doc.SetModifiedFlag(true);
    return Outcome::done();
}

Outcome remove(CKorimoDoc &doc, std::optional<std::size_t> selected)
{
    if (!isValidRow(doc.m_resourceLib, selected))
        return Problem(kNoSelection);
    doc.m_resourceLib.erase(
        std::next(doc.m_resourceLib.begin(), static_cast<std::ptrdiff_t>(*selected)));
    doc.SetModifiedFlag(true);
    return Outcome::done();
}

Outcome modify(CKorimoDoc &doc, const ResourceUse &editRow, std::optional<std::size_t> selected)
{
    if (Outcome entry = checkEntry(editRow); !entry)
        return entry;
    if (!isValidRow(doc.m_resourceLib, selected))
        return Problem(kNoSelection);
    // The selected row is skipped so that it can keep its own code. If two rows already share a
    // code, neither can be modified until the edit row carries a code no other row has.
    for (std::size_t i = 0; i < doc.m_resourceLib.size(); ++i) {
        if (i != *selected && doc.m_resourceLib[i].m_strCode == editRow.m_strCode)
            return Problem(kCodeOfAnother);
    }
    doc.m_resourceLib[*selected] = entryFrom(editRow);
    doc.SetModifiedFlag(true);
    return Outcome::done();
}

Expected<ResourceUse> fillFromRow(const ResourceList &library, std::optional<std::size_t> selected)
{
    if (!isValidRow(library, selected))
        return Problem(kNoSelection);
    // Going through the list texts is what rounds the price: 12.346 is listed as "12.35" and comes
    // back as 12.35. Applying the row with modify then stores the rounded price.
    const std::array<std::string, 6> row = listRow(library[*selected]);
    ResourceUse editRow;
    editRow.m_strCode = row[0];
    editRow.m_strName = row[1];
    editRow.m_strUnit = row[2];
    // Only a NaN price (possible from a file) lists as text that does not read back.
    editRow.m_fPrice = NumberText::readDecimal(row[3]).value_or(library[*selected].m_fPrice);
    editRow.m_strCategory = row[4];
    editRow.m_fAmount = showFlag(row[5] == "是");
    return editRow;
}

} // namespace ResourceLibrary

} // namespace korimo

/*
 * Finds, adds and removes progress checks and their entries in plain vectors. An entry belongs to
 * a work when both position and name agree, and the entry functions share that one test. The list
 * of checks must already be in date order, which checkOn relies on and preserves.
 */
#include "core/progress/progress_editing.h"

#include "core/model/work_list.h"

#include <algorithm>
#include <array>

namespace korimo {

namespace ProgressEditing {

namespace {

// The size test precedes the index, so a position past the end matches nothing. An entry whose
// work was renamed or moved no longer matches.
bool names(const ProgressEntry &entry, const WorkList &works, std::uint32_t pos)
{
    return entry.m_nWork == pos && pos < works.size() && works[pos].m_strName == entry.m_strWork;
}

} // namespace

std::uint32_t colourForCheck(std::size_t n)
{
    static constexpr std::array<std::uint32_t, 6> kColours = {0xFF0000, 0x0000FF, 0x008000,
                                                              0xC000C0, 0xFF8000, 0x008080};
    // The seventh check (n = 6) starts again with red.
    return kColours[n % kColours.size()];
}

CProgressCheck &checkOn(std::vector<CProgressCheck> &checks, std::int64_t date)
{
    // Stops at the first check not earlier than date, which is also the insertion point: for 15
    // among 10 and 20 it finds 20. Inserting may move the checks, so references obtained earlier
    // become invalid.
    const auto at = std::find_if(checks.begin(), checks.end(), [&](const CProgressCheck &check) {
        return check.m_nDate >= date;
    });
    if (at != checks.end() && at->m_nDate == date)
        return *at;
    CProgressCheck check;
    check.m_nDate = date;
    // The colour depends on how many checks exist, not on the place in date order: a third check
    // gets 0x008000 even if it is the earliest.
    check.m_nColour = colourForCheck(checks.size());
    return *checks.insert(at, std::move(check));
}

void setEntry(CProgressCheck &check, const WorkList &works, std::uint32_t pos,
              ProgressEntry::Kind kind, std::int32_t value)
{
    // Clearing first leaves one entry per work. pos must be a valid position, since the name is
    // read from works next.
    clearEntry(check, works, pos);
    check.m_entries.push_back({pos, works[pos].m_strName, kind, value});
}

void clearEntry(CProgressCheck &check, const WorkList &works, std::uint32_t pos)
{
    // Removes every match, repeated ones included; entries at the same position under another name
    // stay.
    std::erase_if(check.m_entries,
                  [&](const ProgressEntry &entry) { return names(entry, works, pos); });
}

const ProgressEntry *entryFor(const CProgressCheck &check, const WorkList &works, std::uint32_t pos)
{
    // The last one counts, as in the evaluation.
    const auto found =
        std::find_if(check.m_entries.rbegin(), check.m_entries.rend(),
                     [&](const ProgressEntry &entry) { return names(entry, works, pos); });
    return found == check.m_entries.rend() ? nullptr : &*found;
}

} // namespace ProgressEditing

} // namespace korimo

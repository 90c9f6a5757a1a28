#pragma once

#include "core/model/progress_check.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace korimo {

class WorkList;

// The one way checks and entries are changed, shared by the dialog and korimo-cli.
namespace ProgressEditing {

// The colour of the n-th check (from 0): red first, then colours that stay apart.
std::uint32_t colourForCheck(std::size_t n);

// The check on date, made (with the next colour) and kept in date order when there
// is none yet.
CProgressCheck &checkOn(std::vector<CProgressCheck> &checks, std::int64_t date);

// Enters a work's progress, replacing what the check held for it.
void setEntry(CProgressCheck &check, const WorkList &works, std::uint32_t pos,
              ProgressEntry::Kind kind, std::int32_t value);
// Removes the work's entry; the work is then taken as on plan.
void clearEntry(CProgressCheck &check, const WorkList &works, std::uint32_t pos);

// The entry of the work at pos, or nullptr.
const ProgressEntry *entryFor(const CProgressCheck &check, const WorkList &works,
                              std::uint32_t pos);

} // namespace ProgressEditing

} // namespace korimo

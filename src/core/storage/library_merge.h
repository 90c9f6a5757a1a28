#pragma once

#include "core/model/resource_use.h"

#include <string>
#include <vector>

namespace korimo {

// Two editors share one library file. When one saves, its library (mine) is
// merged with what the file holds now (disk), against what this editor read from
// the file (base), entry by entry, an entry being known by its code:
// - changed, added or deleted on one side only: that side's version;
// - the same change on both sides: that version;
// - changed differently on both sides (a deletion counts as a change): the
//   version on disk, and the code is listed in keptFromDisk.
// The result keeps the file's order, with entries added here placed after the
// entry they follow here (first when they come first).
struct LibraryMergeResult
{
    ResourceList merged;
    std::vector<std::string> keptFromDisk;
};

LibraryMergeResult MergeLibraries(const ResourceList &base, const ResourceList &mine,
                                  const ResourceList &disk);

} // namespace korimo

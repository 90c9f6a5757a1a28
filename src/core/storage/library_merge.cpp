/*
 * Merges two edited copies of a resource list against the base they both came from. Entries are
 * matched by code and appearance number, and each key is settled by comparing its three versions,
 * where a missing one counts as a deletion or an addition. The disk list sets the order of the
 * result, and entries found only in mine are then slotted in beside their neighbours.
 */
#include "core/storage/library_merge.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace korimo {

namespace {

// A code may appear twice in a file written elsewhere; its nth appearance is one key.
using EntryKey = std::pair<std::string, int>;

// Codes A, B, A give the keys (A,0), (B,0), (A,1), so keys within one list are unique.
std::vector<EntryKey> keysOf(const ResourceList &list)
{
    std::map<std::string, int> seen;
    std::vector<EntryKey> keys;
    keys.reserve(list.size());
    for (const ResourceUse &entry : list)
        keys.emplace_back(entry.m_strCode, seen[entry.m_strCode]++);
    return keys;
}

// The map points into list, which must stay alive and unchanged while the map is in use.
std::map<EntryKey, const ResourceUse *> indexOf(const ResourceList &list,
                                                const std::vector<EntryKey> &keys)
{
    std::map<EntryKey, const ResourceUse *> index;
    for (std::size_t i = 0; i < list.size(); ++i)
        index.emplace(keys[i], &list[i]);
    return index;
}

// Field by field, the floats by their bits so that a NaN read from a file is
// equal to itself.
bool sameEntry(const ResourceUse *a, const ResourceUse *b)
{
    // Null means absent: two absences are equal, while an absence differs from any entry.
    if (!a || !b)
        return a == b;
    // A field left out here could change without the merge noticing. Comparing bits also makes 0.0
    // and -0.0 differ.
    return a->m_strCode == b->m_strCode && a->m_strName == b->m_strName &&
           a->m_strUnit == b->m_strUnit &&
           std::bit_cast<std::uint32_t>(a->m_fPrice) == std::bit_cast<std::uint32_t>(b->m_fPrice) &&
           a->m_strCategory == b->m_strCategory &&
           std::bit_cast<std::uint32_t>(a->m_fAmount) == std::bit_cast<std::uint32_t>(b->m_fAmount);
}

const ResourceUse *find(const std::map<EntryKey, const ResourceUse *> &index, const EntryKey &key)
{
    const auto found = index.find(key);
    return found == index.end() ? nullptr : found->second;
}

} // namespace

LibraryMergeResult MergeLibraries(const ResourceList &base, const ResourceList &mine,
                                  const ResourceList &disk)
{
    const std::vector<EntryKey> baseKeys = keysOf(base);
    const std::vector<EntryKey> mineKeys = keysOf(mine);
    const std::vector<EntryKey> diskKeys = keysOf(disk);
    const auto baseIndex = indexOf(base, baseKeys);
    const auto mineIndex = indexOf(mine, mineKeys);
    const auto diskIndex = indexOf(disk, diskKeys);

    LibraryMergeResult result;
    // The entry's version in the result, null when it is gone.
    const auto resolve = [&](const EntryKey &key) -> const ResourceUse * {
        const ResourceUse *was = find(baseIndex, key);
        const ResourceUse *here = find(mineIndex, key);
        const ResourceUse *there = find(diskIndex, key);
        // With a price of 5 in base and mine but 7 on disk, 7 wins; an entry deleted on disk and
        // unchanged here gives null.
        if (sameEntry(here, there) || sameEntry(was, here))
            return there;
        if (sameEntry(was, there))
            return here;
        // Both sides changed it differently: the disk version wins, even if that is a deletion,
        // and the code is reported.
        result.keptFromDisk.push_back(key.first);
        return there;
    };

    std::vector<std::pair<EntryKey, const ResourceUse *>> merged;
    for (const EntryKey &key : diskKeys) {
        if (const ResourceUse *entry = resolve(key))
            merged.emplace_back(key, entry);
    }
    // Entries of mine the file does not hold: added here, or deleted there.
    std::optional<EntryKey> previous;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const EntryKey &key = mineKeys[i];
        // Already placed by the first loop; it only serves as the anchor for what follows it in
        // mine.
        if (find(diskIndex, key)) {
            previous = key;
            continue;
        }
        const ResourceUse *entry = resolve(key);
        if (!entry)
            continue;
        auto at = merged.begin();
        // With disk A, C and mine A, B, C, a new B goes right after A. Without an anchor the entry
        // goes to the front.
        if (previous) {
            const auto after = std::find_if(merged.begin(), merged.end(), [&](const auto &item) {
                return item.first == *previous;
            });
            at = after == merged.end() ? merged.end() : after + 1;
        }
        at = merged.insert(at, {key, entry});
        // Makes a run of new entries keep its order from mine.
        previous = key;
    }
    result.merged.reserve(merged.size());
    for (const auto &[key, entry] : merged)
        result.merged.push_back(*entry);
    return result;
}

} // namespace korimo

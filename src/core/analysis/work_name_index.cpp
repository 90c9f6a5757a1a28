#include "core/analysis/work_name_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace korimo {

namespace {

// The hash's high half; never 0, which marks an empty slot.
std::uint32_t tagOf(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash >> 32) | 1u;
}

template <typename Word> Word load(const char *bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::vector<std::string_view> namesOf(const WorkList &works)
{
    std::vector<std::string_view> names;
    names.reserve(works.size());
    for (const CGongZuo &work : works)
        names.emplace_back(work.m_strName);
    return names;
}

} // namespace

CWorkNameIndex::CWorkNameIndex(const WorkList &works) : CWorkNameIndex(namesOf(works)) {}

CWorkNameIndex::CWorkNameIndex(std::span<const std::string_view> names)
{
    const auto count = static_cast<std::uint32_t>(names.size());
    // Between a third and two thirds full: probe sequences stay short.
    m_slots.resize(std::bit_ceil(std::size_t{count} + count / 2 + 2));
    std::size_t units = 0;
    for (const std::string_view name : names)
        units += kEntryHeader + (name.size() + 3) / 4;
    // Entries are found by a 32-bit offset.
    if (units > UINT32_MAX)
        throw std::length_error("the work names are too long to index");
    m_entries.reserve(units);
    m_entryOf.resize(count);
    m_first.resize(count);
    m_next.assign(count, kNone);
    m_last.resize(count);
    const std::size_t mask = m_slots.size() - 1;
    // Hashes a batch ahead, so that the slot loads of a batch overlap.
    constexpr std::uint32_t kBatch = 64;
    std::array<std::uint64_t, kBatch> hashes{};
    for (std::uint32_t pos = 0; pos < count; ++pos) {
        if (pos % kBatch == 0) {
            // The next batch's name bytes start on their way while this one is hashed.
            for (std::uint32_t k = kBatch; k < 2 * kBatch && pos + k < count; ++k)
                __builtin_prefetch(names[pos + k].data());
            for (std::uint32_t k = 0; k < kBatch && pos + k < count; ++k) {
                hashes[k] = hashOf(names[pos + k]);
                __builtin_prefetch(&m_slots[home(hashes[k])]);
            }
        }
        const std::string_view name = names[pos];
        const std::uint64_t hash = hashes[pos % kBatch];
        const std::uint32_t tag = tagOf(hash);
        for (std::size_t at = home(hash);; at = (at + 1) & mask) {
            Slot &slot = m_slots[at];
            if (slot.m_nTag == 0) {
                slot = {tag, addEntry(pos, name)};
                m_entryOf[pos] = slot.m_nEntry;
                m_first[pos] = pos;
                m_last[pos] = pos;
                break;
            }
            if (slot.m_nTag == tag && sameName(entryName(slot.m_nEntry), name)) {
                const std::uint32_t id = m_entries[slot.m_nEntry];
                m_first[pos] = id;
                m_next[m_last[id]] = pos;
                m_last[id] = pos;
                break;
            }
        }
    }
}

// Names are short: compared a word at a time, the last word overlapping the ones
// before, inline rather than through the library's call; most look-ups end here.
bool CWorkNameIndex::sameName(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    const char *x = a.data();
    const char *y = b.data();
    if (n >= 8) {
        for (std::size_t k = 0; k + 8 < n; k += 8) {
            if (load<std::uint64_t>(x + k) != load<std::uint64_t>(y + k))
                return false;
        }
        return load<std::uint64_t>(x + n - 8) == load<std::uint64_t>(y + n - 8);
    }
    if (n >= 4) {
        return load<std::uint32_t>(x) == load<std::uint32_t>(y) &&
               load<std::uint32_t>(x + n - 4) == load<std::uint32_t>(y + n - 4);
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (x[k] != y[k])
            return false;
    }
    return true;
}

std::uint32_t CWorkNameIndex::addEntry(std::uint32_t id, std::string_view name)
{
    const auto entry = static_cast<std::uint32_t>(m_entries.size());
    m_entries.push_back(id);
    m_entries.push_back(static_cast<std::uint32_t>(name.size()));
    m_entries.resize(m_entries.size() + (name.size() + 3) / 4);
    if (!name.empty())
        std::memcpy(m_entries.data() + entry + kEntryHeader, name.data(), name.size());
    return entry;
}

std::uint32_t CWorkNameIndex::find(std::string_view name, std::uint64_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t at = home(hash);; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        if (slot.m_nTag == 0)
            return kNone;
        if (slot.m_nTag == tag && sameName(entryName(slot.m_nEntry), name))
            return m_entries[slot.m_nEntry];
    }
}

std::uint64_t CWorkNameIndex::hashOf(std::string_view name)
{
    // Names are short: a word at a time, each folded through a full 64x64 -> 128-bit
    // product, mixes every byte into both the low bits (the home slot) and the high
    // bits (the tag) at a fraction of the cost of the library's byte hash.
    __extension__ using Wide = unsigned __int128;
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    auto fold = [](std::uint64_t x) {
        const Wide product = Wide{x} * kMultiplier;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    };
    const char *bytes = name.data();
    std::size_t left = name.size();
    std::uint64_t hash = 0x243F6A8885A308D3ull ^ left;
    for (; left >= 8; left -= 8, bytes += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        hash = fold(hash ^ word);
    }
    if (left > 0) {
        // The last eight bytes, overlapping the words already taken, save a copy of
        // a variable length; only names under eight bytes are gathered byte by byte.
        std::uint64_t word = 0;
        if (name.size() >= 8) {
            std::memcpy(&word, name.data() + name.size() - 8, 8);
        } else {
            for (std::size_t k = 0; k < left; ++k)
                word |= std::uint64_t{static_cast<unsigned char>(bytes[k])} << (8 * k);
        }
        hash = fold(hash ^ word ^ 0xA5A5A5A5A5A5A5A5ull);
    }
    return fold(hash ^ 0x13198A2E03707344ull);
}

void CWorkNameIndex::findAll(std::span<const std::string_view> names,
                             std::span<std::uint32_t> ids) const
{
    constexpr std::size_t kBatch = 256;
    std::array<std::uint64_t, kBatch> hashes{};
    for (std::size_t first = 0; first < names.size(); first += kBatch) {
        const std::size_t count = std::min(kBatch, names.size() - first);
        // Two rounds of prefetching follow the chain slot -> packed name; a load that
        // is still on its way only costs the rest of its wait.
        for (std::size_t k = 0; k < count; ++k) {
            hashes[k] = hashOf(names[first + k]);
            __builtin_prefetch(&m_slots[home(hashes[k])]);
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (const Slot &slot = m_slots[home(hashes[k])]; slot.m_nTag == tagOf(hashes[k]))
                prefetchEntry(slot.m_nEntry);
        }
        for (std::size_t k = 0; k < count; ++k)
            ids[first + k] = find(names[first + k], hashes[k]);
    }
}

} // namespace korimo

#include "core/analysis/work_name_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace korimo {

namespace {

std::uint32_t tagOf(std::size_t hash)
{
    return static_cast<std::uint32_t>(hash >> 32) | 1u;
}

} // namespace

namespace {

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

CWorkNameIndex::CWorkNameIndex(std::vector<std::string_view> names) : m_names(std::move(names))
{
    const auto count = static_cast<std::uint32_t>(m_names.size());
    // Between a third and two thirds full: probe sequences stay short.
    m_slots.resize(std::bit_ceil(std::size_t{count} + count / 2 + 2));
    m_first.resize(count);
    m_next.assign(count, kNone);
    std::vector<std::uint32_t> last(count, kNone);
    // Hashes a batch ahead, so that the slot loads of a batch overlap.
    constexpr std::uint32_t kBatch = 64;
    std::array<std::size_t, kBatch> hashes{};
    for (std::uint32_t pos = 0; pos < count; ++pos) {
        if (pos % kBatch == 0) {
            // The next batch's name bytes start on their way while this one is hashed.
            for (std::uint32_t k = kBatch; k < 2 * kBatch && pos + k < count; ++k)
                __builtin_prefetch(m_names[pos + k].data());
            for (std::uint32_t k = 0; k < kBatch && pos + k < count; ++k) {
                hashes[k] = hashOf(m_names[pos + k]);
                __builtin_prefetch(&m_slots[home(hashes[k])]);
            }
        }
        const std::size_t hash = hashes[pos % kBatch];
        Slot &slot = m_slots[probe(m_names[pos], hash)];
        if (slot.m_nId == kNone) {
            slot = {pos, tagOf(hash)};
            m_first[pos] = pos;
        } else {
            m_first[pos] = slot.m_nId;
            m_next[last[slot.m_nId]] = pos;
        }
        last[m_first[pos]] = pos;
    }
}

std::size_t CWorkNameIndex::probe(std::string_view name, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        if (slot.m_nId == kNone || (slot.m_nTag == tag && m_names[slot.m_nId] == name))
            return at;
    }
}

std::size_t CWorkNameIndex::hashOf(std::string_view name)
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
    return static_cast<std::size_t>(fold(hash ^ 0x13198A2E03707344ull));
}

void CWorkNameIndex::findAll(std::span<const std::string_view> names,
                             std::span<std::uint32_t> ids) const
{
    constexpr std::size_t kBatch = 256;
    std::array<std::size_t, kBatch> hashes{};
    for (std::size_t first = 0; first < names.size(); first += kBatch) {
        const std::size_t count = std::min(kBatch, names.size() - first);
        // Three rounds of prefetching follow the chain slot -> name view -> name bytes;
        // a load that is still on its way only costs the rest of its wait.
        for (std::size_t k = 0; k < count; ++k) {
            hashes[k] = hashOf(names[first + k]);
            __builtin_prefetch(&m_slots[home(hashes[k])]);
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (const std::uint32_t id = m_slots[home(hashes[k])].m_nId; id != kNone)
                __builtin_prefetch(&m_names[id]);
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (const std::uint32_t id = m_slots[home(hashes[k])].m_nId; id != kNone)
                __builtin_prefetch(m_names[id].data());
        }
        for (std::size_t k = 0; k < count; ++k)
            ids[first + k] = find(names[first + k], hashes[k]);
    }
}

} // namespace korimo

#pragma once

#include "core/model/work_list.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

// The one rule for cutting a predecessor text (紧前工作) into work names, shared by the
// analysis, the rename in the work dialog, the dummy arrows and the flow works.
namespace PredecessorText {

inline constexpr char kSeparator = ',';
inline constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C"; // "，"

// The first position from pos on holding "," or the lead byte of "，", or the size.
// Texts are scanned eight bytes a word: the analysis cuts every text of a project.
inline std::size_t nextSeparatorCandidate(std::string_view text, std::size_t pos)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        constexpr std::uint64_t kCommas = kOnes * static_cast<unsigned char>(kSeparator);
        constexpr std::uint64_t kLeads = kOnes * static_cast<unsigned char>(kFullWidthComma[0]);
        // The lowest flagged byte of a zero-byte test is exact: borrows only run upward.
        auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
        for (; pos + 8 <= text.size(); pos += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + pos, 8);
            if (const std::uint64_t hits = zeroBytes(word ^ kCommas) | zeroBytes(word ^ kLeads))
                return pos + static_cast<std::size_t>(std::countr_zero(hits) / 8);
        }
    }
    for (; pos < text.size(); ++pos) {
        if (text[pos] == kSeparator || text[pos] == kFullWidthComma[0])
            return pos;
    }
    return pos;
}

// Calls visit(std::string_view name) for each name in order. A "，" counts as ","; the
// text is cut at every separator, empty parts included; the part after the last
// separator is a name only when it is not empty. Names are not trimmed.
template <typename Visit> void forEachName(std::string_view text, Visit &&visit)
{
    std::size_t begin = 0;
    std::size_t pos = 0;
    while ((pos = nextSeparatorCandidate(text, pos)) < text.size()) {
        if (text[pos] == kSeparator) {
            visit(text.substr(begin, pos - begin));
            pos += 1;
            begin = pos;
        } else if (text.compare(pos, kFullWidthComma.size(), kFullWidthComma) == 0) {
            visit(text.substr(begin, pos - begin));
            pos += kFullWidthComma.size();
            begin = pos;
        } else {
            pos += 1;
        }
    }
    if (begin < text.size())
        visit(text.substr(begin));
}

// The names of text, as views into it.
std::vector<std::string_view> splitViews(std::string_view text);
// The names of text, as copies.
std::vector<std::string> split(std::string_view text);

// Every work whose name equals name byte for byte, in list order.
std::vector<CGongZuo *> resolve(WorkList &works, std::string_view name);
std::vector<const CGongZuo *> resolve(const WorkList &works, std::string_view name);

} // namespace PredecessorText

} // namespace korimo

#pragma once

#include "core/model/work_list.h"

#include <string>
#include <string_view>
#include <vector>

// The one rule for cutting a predecessor text (紧前工作) into work names, shared by the
// analysis, the rename in the work dialog, the dummy arrows and the flow works.
namespace PredecessorText {

inline constexpr char kSeparator = ',';
inline constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C"; // "，"

// Calls visit(std::string_view name) for each name in order. A "，" counts as ","; the
// text is cut at every separator, empty parts included; the part after the last
// separator is a name only when it is not empty. Names are not trimmed.
template <typename Visit> void forEachName(std::string_view text, Visit &&visit)
{
    std::size_t begin = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == kSeparator) {
            visit(text.substr(begin, pos - begin));
            pos += 1;
            begin = pos;
        } else if (text[pos] == kFullWidthComma[0] &&
                   text.compare(pos, kFullWidthComma.size(), kFullWidthComma) == 0) {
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

/*
 * Makes names and texts from other formats fit for a project. StorableText and WithoutSeparators
 * each clean one text and tell whether they changed it. CImportNames runs both on a task's name
 * and then makes it unique among all the names the same object has given out, so one object must
 * serve a whole import.
 */
#include "core/interop/import_names.h"

#include "core/interop/text_encoding.h"
#include "core/model/text_codec.h"

#include <algorithm>

namespace korimo {

namespace {

constexpr std::string_view kEnumerationComma = "\xE3\x80\x81"; // "、"
constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";   // "，"

// The decoder's escapes (U+DC80..U+DCFF, "\xED\xB2\x80".."\xED\xB3\xBF") encode back to
// single bytes; an imported text holding one came from no project file.
bool hasEscapes(std::string_view text)
{
    // In UTF-8 form all surrogates, these escapes among them, are 0xED followed by 0xA0..0xBF,
    // which the mask tests. Ordinary characters also start with 0xED, but their second byte is
    // 0x80..0x9F.
    for (std::size_t pos = text.find('\xED'); pos != std::string_view::npos;
         pos = text.find('\xED', pos + 1))
        if (pos + 1 < text.size() && (static_cast<unsigned char>(text[pos + 1]) & 0xE0) == 0xA0)
            return true;
    return false;
}

} // namespace

CleanedText StorableText(std::string_view utf8)
{
    // Nearly every text can be stored as it is: one check of the whole text first.
    const bool controls = std::any_of(utf8.begin(), utf8.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!controls && TextCodec::encode(utf8) && !hasEscapes(utf8))
        return {std::string(utf8), false};
    bool changed = false;
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t length = TextEncoding::strictSequenceLength(utf8, pos);
        // A byte that starts no valid sequence becomes one "?", and the scan goes on at the very
        // next byte, so several bad bytes give several "?".
        if (length == 0) {
            out += '?';
            changed = true;
            ++pos;
            continue;
        }
        const std::string_view character = utf8.substr(pos, length);
        const unsigned char first = static_cast<unsigned char>(character[0]);
        const bool control = length == 1 && (first < 0x20 || first == 0x7F);
        // A whole character becomes one "?" whatever its length: U+1F600 takes four bytes and
        // leaves a single "?".
        if (control || (length > 1 && !TextCodec::encode(character))) {
            out += '?';
            changed = true;
        } else {
            out += character;
        }
        pos += length;
    }
    return {std::move(out), changed};
}

CleanedText WithoutSeparators(std::string_view name)
{
    bool changed = false;
    std::string out;
    out.reserve(name.size());
    for (std::size_t pos = 0; pos < name.size();) {
        if (name[pos] == ',') {
            out += kEnumerationComma;
            changed = true;
            ++pos;
        } else if (name.substr(pos, kFullWidthComma.size()) == kFullWidthComma) {
            out += kEnumerationComma;
            changed = true;
            pos += kFullWidthComma.size();
        } else {
            out += name[pos++];
        }
    }
    return {std::move(out), changed};
}

std::string CImportNames::assign(std::string_view name, std::string_view label,
                                 std::string_view fallbackId, std::vector<std::string> &warnings)
{
    const std::string who(label);
    std::string result;
    if (name.empty()) {
        result = "任务" + std::string(fallbackId);
        warnings.push_back(who + " 没有名称，命名为 \"" + result + "\"");
    } else {
        // Cleaning comes before unique because it can make names equal: "A,B" and "A、B" both
        // become "A、B", and the second is then given as "A、B(2)".
        const CleanedText named = WithoutSeparators(name);
        const CleanedText stored = StorableText(named.m_strText);
        result = stored.m_strText;
        if (named.m_bChanged)
            warnings.push_back(who + " 的名称 \"" + TextCodec::displayText(name) +
                               "\" 含逗号，已改为 \"、\"");
        if (stored.m_bChanged)
            warnings.push_back(who + " 的名称含有无法保存的字符，已替换为 \"?\": \"" + result +
                               "\"");
    }
    std::string given = unique(result);
    if (given != result)
        warnings.push_back(who + " 的名称 \"" + result + "\" 已被使用，改为 \"" + given + "\"");
    return given;
}

// Unlike assign this adds no warning and leaves commas in, so the caller has to build the name
// without them.
std::string CImportNames::assignGenerated(std::string_view name)
{
    return unique(StorableText(name).m_strText);
}

std::string CImportNames::unique(std::string name)
{
    if (m_taken.insert(name).second)
        return name;
    // A reference into the map, so each ++next is kept for the following call. After "A" and
    // "A(2)" another "A" finds "A(2)" taken, gets "A(3)" and leaves 4 as the next suffix. The
    // candidate enters m_taken too, so no later name can repeat it.
    unsigned long &next = m_nextSuffix.try_emplace(name, 2).first->second;
    for (;; ++next) {
        std::string candidate = name + "(" + std::to_string(next) + ")";
        if (m_taken.insert(candidate).second) {
            ++next;
            return candidate;
        }
    }
}

} // namespace korimo

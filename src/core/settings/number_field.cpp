/*
 * Turns typed text into a checked number and words the messages for text that is refused. Both
 * readers trim blanks, drop one leading plus sign, parse, and then insist that the parse used up
 * the whole text. An empty result means refusal, without telling unreadable text from a value out
 * of range.
 */
#include "core/settings/number_field.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberField {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<std::int64_t> readWholeNumber(std::string_view text, std::int64_t min,
                                            std::int64_t max)
{
    text = trimmed(text);
    // from_chars takes no leading '+', which people do type.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so ptr must reach end: "12a" parses
    // as 12 but is refused. "+-5" keeps its plus and fails.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<float> readFloat(std::string_view text)
{
    text = trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    double value = 0.0;
    const char *end = text.data() + text.size();
    // from_chars also accepts "inf" and "nan", hence isfinite. The limit is tested on the double,
    // because casting a value beyond float's range is undefined; 1e39 is refused.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value) ||
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

std::string notANumberMessage()
{
    return "请输入一个数字。";
}

std::string wholeNumberRangeMessage(std::int64_t min, std::int64_t max)
{
    return "请输入一个在" + std::to_string(min) + "和" + std::to_string(max) + "之间的整数。";
}

} // namespace NumberField

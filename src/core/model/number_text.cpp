/*
 * Reads numbers from typed text and formats them for display, on top of from_chars and to_chars,
 * which ignore the locale. The readers share one path: trim, drop a plus sign, then convert the
 * whole text or give nullopt.
 */
#include "core/model/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace korimo {

namespace NumberText {

namespace {

// Spaces and tabs count as blanks; a line break stays and makes the number fail.
std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// from_chars takes no leading "+", which people type.
std::string_view withoutPlus(std::string_view text)
{
    // "+5" becomes "5", while "+-5", "++5" and a lone "+" keep their plus, which from_chars then
    // refuses.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

// The number only when it spans the whole text.
template <typename Number, typename... Format>
std::optional<Number> fromWholeText(std::string_view text, Format... format)
{
    Number value{};
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, format...);
    // from_chars stops quietly at the first character it cannot use, so without the end test
    // "12abc" would read as 12. A value that does not fit Number comes back as an error.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string formatted(double value, std::chars_format format, int precision)
{
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    // A value needing more than 64 characters gives an empty text, as 1e300 with two decimals
    // would.
    if (error != std::errc())
        return {};
    return std::string(buffer.data(), end);
}

} // namespace

std::optional<std::int32_t> readWholeNumber(std::string_view text)
{
    text = withoutPlus(trimmed(text));
    return fromWholeText<std::int32_t>(text);
}

std::optional<std::int64_t> readWholeNumber(std::string_view text, std::int64_t min,
                                            std::int64_t max)
{
    text = withoutPlus(trimmed(text));
    const std::optional<std::int64_t> value = fromWholeText<std::int64_t>(text);
    if (!value || *value < min || *value > max)
        return std::nullopt;
    return value;
}

std::optional<float> readDecimal(std::string_view text)
{
    text = withoutPlus(trimmed(text));
    // Read as a double first, so that 1e39 can be compared with float's largest value before the
    // narrowing cast.
    const std::optional<double> value = fromWholeText<double>(text, std::chars_format::general);
    // NaN, infinities and values beyond float's range would reach the file and the curve.
    if (!value || !std::isfinite(*value) ||
        std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(*value);
}

std::string twoDecimals(double value)
{
    return formatted(value, std::chars_format::fixed, 2);
}

std::string general(float value)
{
    // Six digits hide the noise of widening: 0.1f is about 0.100000001 as a double and still shows
    // as "0.1".
    return formatted(static_cast<double>(value), std::chars_format::general, 6);
}

std::string notANumberMessage()
{
    return kNotANumber;
}

std::string wholeNumberRangeMessage(std::int64_t min, std::int64_t max)
{
    return "请输入一个在" + std::to_string(min) + "和" + std::to_string(max) + "之间的整数。";
}

} // namespace NumberText

} // namespace korimo

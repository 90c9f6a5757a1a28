#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korimo {

// Numbers as the dialogs show and read them. Locale-independent: "." is always the
// decimal point, whatever locale the application runs under. Blanks around a number
// are ignored; anything else that is not part of the number refuses the text.
namespace NumberText {

// A whole decimal number with an optional sign that fits 32 bits.
std::optional<std::int32_t> readWholeNumber(std::string_view text);

// A whole decimal number with an optional sign, within [min, max].
std::optional<std::int64_t> readWholeNumber(std::string_view text, std::int64_t min,
                                            std::int64_t max);

// A finite decimal number that a 32-bit float holds.
std::optional<float> readDecimal(std::string_view text);

// "%.2f": two decimals, rounded (a float is shown exactly as its double value).
std::string twoDecimals(double value);

// "%g": at most six significant digits, no trailing zeros (0 -> "0", 12.5 -> "12.5").
std::string general(float value);

// The field does not hold a number.
inline constexpr const char *kNotANumber = "请输入一个数字。";
std::string notANumberMessage();
// "请输入一个在<min>和<max>之间的整数。": the field does not hold a whole number in range.
std::string wholeNumberRangeMessage(std::int64_t min, std::int64_t max);

} // namespace NumberText

} // namespace korimo

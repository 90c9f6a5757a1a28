#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as the editing dialogs show and read them. Locale-independent: "." is
// always the decimal point, whatever locale the application runs under.
namespace NumberText {

// A whole decimal number with an optional sign that fits 32 bits; blanks around it
// are ignored, anything else refuses the text.
std::optional<std::int32_t> readWholeNumber(std::string_view text);

// A finite decimal number that a 32-bit float holds; blanks around it are ignored.
std::optional<float> readDecimal(std::string_view text);

// "%.2f": two decimals, rounded.
std::string twoDecimals(float value);

// "%g": at most six significant digits, no trailing zeros (0 -> "0", 12.5 -> "12.5").
std::string general(float value);

} // namespace NumberText

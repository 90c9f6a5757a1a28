#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reading the numbers typed into dialog fields. Blanks around the number are
// ignored; anything else that is not part of the number makes the text unreadable.
namespace NumberField {

// A whole decimal number with an optional sign, within [min, max].
std::optional<std::int64_t> readWholeNumber(std::string_view text, std::int64_t min,
                                            std::int64_t max);

// A finite decimal number that a 32-bit float can hold.
std::optional<float> readFloat(std::string_view text);

// "请输入一个数字。": the field does not hold a number.
std::string notANumberMessage();
// "请输入一个在<min>和<max>之间的整数。": the field does not hold a whole number in range.
std::string wholeNumberRangeMessage(std::int64_t min, std::int64_t max);

} // namespace NumberField

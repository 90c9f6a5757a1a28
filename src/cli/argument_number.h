#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace korimo {

// A number given on the command line: the whole argument is the number, with no
// blanks or "+" around it; a value the type cannot hold is refused.
template <typename Number> std::optional<Number> ParseArgumentNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace korimo

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korimo {

// The value forms of MS Project XML: durations as xsd:duration ("PT8H0M0S"), dates as
// xsd:dateTime ("2024-03-01T08:00:00"), plain integers and decimals.
namespace MspdiValues {

// Minutes of a duration "PnYnMnDTnHnMnS" (fractions allowed; a day counts
// minutesPerDay, years and months are refused). nullopt when it is not a duration.
std::optional<double> durationMinutes(std::string_view text, double minutesPerDay);

// The whole day number (days since 1899-12-30) of a date-time's date part, within the
// date type's years 100 to 9999; nullopt when it is no date.
std::optional<std::int64_t> dateDay(std::string_view text);

// A whole number; nullopt when text is not one or lies outside int64.
std::optional<std::int64_t> integer(std::string_view text);
// A finite decimal; nullopt otherwise.
std::optional<double> decimal(std::string_view text);

// "PT{hours}H0M0S".
std::string durationHours(std::int64_t hours);
// "PT{h}H{m}M{s}S" of a count of seconds (0 or more).
std::string durationSeconds(std::int64_t seconds);
// "YYYY-MM-DDThh:mm:00" of a whole day number.
std::string dateTime(std::int64_t day, int hour, int minute);

} // namespace MspdiValues

} // namespace korimo

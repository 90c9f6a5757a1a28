#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

// Comma-separated tables as RFC 4180 writes them: fields holding a comma, a quote or
// a line break are quoted, a quote inside is doubled.
namespace CsvTable {

using Row = std::vector<std::string>;

struct Rows
{
    std::vector<Row> m_rows;
    std::vector<std::size_t> m_lines; // the line (from 1) each row starts on
};

// The rows of a UTF-8 text; lines end with CRLF, LF or CR. nullopt with the line of
// the quote when a quoted field never ends.
std::optional<Rows> parse(std::string_view text, std::size_t &badLine);

// One row with its line end.
void appendRow(const Row &row, std::string &out, std::string_view lineEnd = "\r\n");

} // namespace CsvTable

} // namespace korimo

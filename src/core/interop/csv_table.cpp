/*
 * Turns comma-separated text into rows and rows back into text. parse goes through the text once,
 * collecting fields into rows and counting lines so that a caller can name the place of an error.
 * appendRow quotes just the fields that parse would otherwise split or misread, so a field reads
 * back as it was written.
 */
#include "core/interop/csv_table.h"

namespace korimo {

namespace CsvTable {

std::optional<Rows> parse(std::string_view text, std::size_t &badLine)
{
    Rows rows;
    Row row;
    std::string field;
    std::size_t line = 1;
    std::size_t rowLine = 1;
    // Set by the first byte of a row, so a final line end opens no further row: "a\r\n" and "a"
    // both give one row.
    bool rowStarted = false;
    std::size_t pos = 0;
    // Pushes the pending field first, so even a blank line gives a row with one empty cell;
    // callers rely on row[0].
    const auto endRow = [&] {
        row.push_back(std::move(field));
        field.clear();
        rows.m_rows.push_back(std::move(row));
        rows.m_lines.push_back(rowLine);
        row.clear();
        rowStarted = false;
    };
    while (pos < text.size()) {
        const char c = text[pos];
        if (!rowStarted) {
            rowStarted = true;
            rowLine = line;
        }
        if (c == '"' && field.empty()) {
            // A quoted field runs to the next single quote.
            const std::size_t quoteLine = line;
            ++pos;
            bool closed = false;
            while (pos < text.size()) {
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                // CRLF counts once, at its "\n"; a "\r" counts only when no "\n" follows.
                if (text[pos] == '\n' ||
                    (text[pos] == '\r' && (pos + 1 >= text.size() || text[pos + 1] != '\n')))
                    ++line;
                field += text[pos++];
            }
            if (!closed) {
                badLine = quoteLine;
                return std::nullopt;
            }
            // Text after the closing quote belongs to the same field, as spreadsheets read it.
            while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n')
                field += text[pos++];
            continue;
        }
        if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            ++pos;
        } else if (c == '\r' || c == '\n') {
            // CRLF goes as one step, else its "\n" would add a blank row.
            pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? std::size_t{2}
                                                                                 : std::size_t{1};
            endRow();
            ++line;
        } else {
            field += c;
            ++pos;
        }
    }
    if (rowStarted)
        endRow();
    return rows;
}

void appendRow(const Row &row, std::string &out, std::string_view lineEnd)
{
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            out += ',';
        const std::string &field = row[i];
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            out += field;
            continue;
        }
        // The field a"b is written as "a""b".
        out += '"';
        for (const char c : field) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    out += lineEnd;
}

} // namespace CsvTable

} // namespace korimo

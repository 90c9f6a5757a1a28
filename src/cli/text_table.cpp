/*
 * Lays out titles and rows as aligned terminal text. Cells are stored raw; printing first escapes
 * each one, then cuts it to the column limit, and only then measures it, so the padding matches
 * what is written. Measuring, escaping and cutting all step through the text with one decoder,
 * which keeps them agreed on where a character ends and how broken bytes count. Columns must be
 * added before the rows that fill them.
 */
#include "cli/text_table.h"

#include <algorithm>
#include <cstdio>

namespace korimo {

namespace {

bool isWide(char32_t cp)
{
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) ||
           (cp >= 0x20000 && cp <= 0x3FFFD);
}

constexpr std::string_view kEllipsis = "…";

// One code point of utf8 at i: its value and its length in bytes, never past the
// end. A byte that starts no well-formed sequence is one invalid code point of its
// own, so broken input cannot swallow a following control character.
struct CodePoint
{
    char32_t value = 0;
    std::size_t length = 1;
    bool valid = true;
};

CodePoint decodeAt(std::string_view utf8, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80)
        return {lead, 1, true};
    const std::size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // A sequence cut off by the end of the text is invalid too; testing the length here keeps the
    // loop below from reading past the view.
    if (length == 0 || i + length > utf8.size())
        return {lead, 1, false};
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. So C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    char32_t cp = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0u) != 0x80u)
            return {lead, 1, false};
        cp = cp << 6 | (next & 0x3Fu);
    }
    return {cp, length, true};
}

bool isControl(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

} // namespace

void TextTable::addColumn(std::string title, Align align)
{
    m_columns.push_back({std::move(title), align});
}

void TextTable::addRow(std::vector<std::string> cells)
{
    // A short row is filled with empty cells and surplus cells are dropped, so no row has more
    // cells than there are columns; print indexes its widths by cell and relies on this.
    cells.resize(m_columns.size());
    m_rows.push_back(std::move(cells));
}

std::size_t TextTable::displayWidth(std::string_view utf8)
{
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const CodePoint cp = decodeAt(utf8, i);
        width += isWide(cp.value) ? 2u : 1u;
        i += cp.length;
    }
    return width;
}

std::string TextTable::escapeControls(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const CodePoint cp = decodeAt(utf8, i);
        if (!cp.valid || isControl(cp.value)) {
            char hex[8];
            // Invalid bytes are at most 0xFF and control characters at most 0x9F, so two digits
            // suffice and the four characters with their terminator fit the buffer.
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(cp.value));
            out += hex;
        } else {
            out.append(utf8.substr(i, cp.length));
        }
        i += cp.length;
    }
    return out;
}

std::string TextTable::fitWidth(std::string_view utf8, std::size_t maxWidth)
{
    std::size_t width = 0;
    std::size_t cut = 0; // bytes that fit together with the ellipsis
    for (std::size_t i = 0; i < utf8.size();) {
        const CodePoint cp = decodeAt(utf8, i);
        const std::size_t next = width + (isWide(cp.value) ? 2u : 1u);
        // Only a character that overflows causes a cut, so a text of exactly maxWidth stays whole.
        // With maxWidth 4, "abcd" is kept and "abcde" becomes "abc…".
        if (next > maxWidth) {
            // Cut: go back to the last point where the ellipsis still fits.
            std::string text(utf8.substr(0, cut));
            return text + std::string(kEllipsis);
        }
        width = next;
        i += cp.length;
        if (width + 1 <= maxWidth)
            cut = i;
    }
    return std::string(utf8);
}

void TextTable::print(std::ostream &out) const
{
    const auto prepare = [](const std::string &cell) {
        // Escaping goes first because it widens the text: one control byte becomes four columns,
        // which would break the limit if added after the cut.
        return fitWidth(escapeControls(cell), kMaxColumnWidth);
    };
    std::vector<std::string> titles;
    for (const Column &column : m_columns)
        titles.push_back(prepare(column.title));
    std::vector<std::vector<std::string>> rows;
    rows.reserve(m_rows.size());
    for (const auto &row : m_rows) {
        std::vector<std::string> cells;
        cells.reserve(row.size());
        for (const std::string &cell : row)
            cells.push_back(prepare(cell));
        rows.push_back(std::move(cells));
    }

    std::vector<std::size_t> widths;
    for (const std::string &title : titles)
        widths.push_back(displayWidth(title));
    for (const auto &row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], displayWidth(row[c]));
    }
    const auto printRow = [&](const std::vector<std::string> &cells) {
        std::string line;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // Cannot wrap below zero, since each width is the maximum over these same prepared
            // texts.
            const std::string padding(widths[c] - displayWidth(cells[c]), ' ');
            if (c > 0)
                line += "  ";
            line += m_columns[c].align == Align::Right ? padding + cells[c] : cells[c] + padding;
        }
        // Drops the padding after the last text. On a blank line the search returns npos, and npos
        // + 1 wraps to 0, which empties the line.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    };
    printRow(titles);
    for (const auto &row : rows)
        printRow(row);
}

} // namespace korimo

#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

// A plain-text table for the terminal, its columns padded to the widest cell but
// never wider than kMaxColumnWidth: a longer cell is cut and ends in "…", so one
// huge text cannot blow every row up to its width. Chinese characters take two
// terminal columns; control characters are shown escaped ("\x1b"), so a text from
// a file cannot move the cursor or retitle the terminal.
class TextTable
{
public:
    enum class Align { Left, Right };

    static constexpr std::size_t kMaxColumnWidth = 60;

    void addColumn(std::string title, Align align);
    void addRow(std::vector<std::string> cells);
    void print(std::ostream &out) const;

    // Terminal columns the UTF-8 text takes.
    static std::size_t displayWidth(std::string_view utf8);
    // The text with every C0 and C1 control character and DEL written as "\xNN"
    // (the code point's hex digits), and so every byte that is not UTF-8.
    static std::string escapeControls(std::string_view utf8);
    // The longest start of the text that fits in maxWidth columns, with "…" at the
    // end when the text had to be cut.
    static std::string fitWidth(std::string_view utf8, std::size_t maxWidth);

private:
    struct Column
    {
        std::string title;
        Align align = Align::Left;
    };
    std::vector<Column> m_columns;
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace korimo

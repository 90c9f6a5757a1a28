#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

// A plain-text table for the terminal, its columns padded to the widest cell.
// Chinese characters take two terminal columns.
class TextTable
{
public:
    enum class Align { Left, Right };

    void addColumn(std::string title, Align align);
    void addRow(std::vector<std::string> cells);
    void print(std::ostream &out) const;

    // Terminal columns the UTF-8 text takes.
    static std::size_t displayWidth(std::string_view utf8);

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

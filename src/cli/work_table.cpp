#include "cli/work_table.h"

#include "core/model/korimo_doc.h"
#include "core/model/text_codec.h"

#include <utility>
#include <vector>

namespace korimo {

// Texts read from a file are valid UTF-8, and the escape code points that stand for
// undecodable bytes (U+DC80..U+DCFF) all begin with the byte 0xED, so a cell without
// that byte is shown as it is; this keeps a table of a hundred thousand works quick to
// print.
std::string DisplayCell(const std::string &cell)
{
    return cell.find('\xED') == std::string::npos ? cell : TextCodec::displayText(cell);
}

TextTable WorkTable(const CKorimoDoc &doc)
{
    TextTable table;
    for (std::size_t i = 0; i < kWorkColumnTitles.size(); ++i)
        table.addColumn(kWorkColumnTitles[i],
                        i == 1 || i == 13 ? TextTable::Align::Right : TextTable::Align::Left);
    for (const CGongZuo &work : doc.m_works) {
        const auto cells = WorkRowTexts(work, doc.m_bFloatsKnown);
        std::vector<std::string> row;
        row.reserve(cells.size());
        for (const std::string &cell : cells)
            row.push_back(DisplayCell(cell));
        table.addRow(std::move(row));
    }
    return table;
}

} // namespace korimo

// Any bytes through the CLI's table printer: as a project file whose works are
// printed as the work table, and split at line feeds as the cells of a table of
// their own, so broken UTF-8, control characters and huge cells reach the cutting
// and the escaping.
#include "cli/text_table.h"
#include "cli/work_table.h"

#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace korimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::ostringstream out;

    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    if (ProjectFile::read(bytes, doc))
        WorkTable(doc).print(out);

    TextTable table;
    table.addColumn("名称", TextTable::Align::Left);
    table.addColumn("n", TextTable::Align::Right);
    std::vector<std::string> row;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        row.emplace_back(bytes.substr(start, end - start));
        if (row.size() == 2) {
            table.addRow(std::move(row));
            row.clear();
        }
        start = end + 1;
    }
    if (!row.empty())
        table.addRow(std::move(row));
    table.print(out);
    // Nothing that reaches a terminal may hold an escape character.
    if (out.str().find('\x1b') != std::string::npos)
        __builtin_trap();
    return 0;
}

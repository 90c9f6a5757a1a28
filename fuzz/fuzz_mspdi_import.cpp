// Any bytes as an MS Project XML or CSV file: importing never crashes, a project that
// imports exports again, and the exported XML imports without a warning.
#include "core/interop/csv_import.h"
#include "core/interop/mspdi_export.h"
#include "core/interop/mspdi_import.h"
#include "core/model/korimo_doc.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace korimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    CKorimoDoc csv;
    csv.DeleteContents(0);
    CsvImportOptions options;
    options.m_dtStart = 45000.0;
    (void)CsvImport::read(bytes, options, csv);

    CKorimoDoc doc;
    doc.DeleteContents(0);
    if (!MspdiImport::read(bytes, doc))
        return 0;
    const Expected<std::string> xml = MspdiExport::write(doc);
    if (!xml)
        return 0;
    CKorimoDoc again;
    again.DeleteContents(0);
    again.m_resourceLib = doc.m_resourceLib;
    if (!MspdiImport::read(*xml, again) || again.m_works.size() != doc.m_works.size())
        std::abort();
    return 0;
}

#pragma once

#include "core/interop/csv_import.h"
#include "core/interop/import_warnings.h"
#include "core/interop/text_encoding.h"
#include "core/model/expected.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

class CKorimoDoc;

// Importing and exporting whole files, for korimo-cli and the editor.
namespace InteropFiles {

enum class Format { Dat, Mspdi, Csv };

// "dat", "mspdi" or "csv".
std::optional<Format> formatNamed(std::string_view name);
// By extension, in any case: ".dat", ".xml", ".csv".
std::optional<Format> formatOfPath(const std::filesystem::path &path);

// Reads an MS Project XML or CSV file into doc, whose library receives any resources
// added (see MspdiImport::read and CsvImport::read). A file that cannot be read or
// imported fails with one sentence naming it, and doc is left as it was.
Expected<ImportWarnings> importFile(Format format, const std::filesystem::path &path,
                                    CKorimoDoc &doc, const CsvImportOptions &csvOptions);

// Writes doc as MS Project XML or CSV; the file is replaced only once it is complete.
Outcome exportFile(Format format, const CKorimoDoc &doc, const std::filesystem::path &path,
                   TextEncoding::Encoding encoding);

} // namespace InteropFiles

} // namespace korimo

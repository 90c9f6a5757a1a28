/*
 * Maps format names and file extensions to a Format and moves whole files between disk and a
 * document. Import reads the bytes first and hands them to the MSPDI or CSV reader; export builds
 * the complete output in memory and only then opens the way to the disk. Both start from a failure
 * result, so Format::Dat, which has no branch in either, comes back as a problem.
 */
#include "core/interop/interop_files.h"

#include "core/interop/csv_export.h"
#include "core/interop/mspdi_export.h"
#include "core/interop/mspdi_import.h"
#include "core/storage/file_input.h"
#include "core/storage/file_messages.h"
#include "core/storage/file_output.h"

#include <algorithm>
#include <cctype>

namespace korimo {

namespace InteropFiles {

std::optional<Format> formatNamed(std::string_view name)
{
    if (name == "dat")
        return Format::Dat;
    if (name == "mspdi")
        return Format::Mspdi;
    if (name == "csv")
        return Format::Csv;
    return std::nullopt;
}

std::optional<Format> formatOfPath(const std::filesystem::path &path)
{
    std::string extension = path.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of a non-ASCII extension can be where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".dat")
        return Format::Dat;
    if (extension == ".xml")
        return Format::Mspdi;
    if (extension == ".csv")
        return Format::Csv;
    return std::nullopt;
}

Expected<ImportWarnings> importFile(Format format, const std::filesystem::path &path,
                                    CKorimoDoc &doc, const CsvImportOptions &csvOptions)
{
    const Expected<std::string> bytes = FileInput::readRegularFile(path);
    if (!bytes)
        return bytes.problem();
    Expected<ImportWarnings> result = Problem("不能导入网络图文件");
    if (format == Format::Mspdi)
        result = MspdiImport::read(*bytes, doc);
    else if (format == Format::Csv)
        result = CsvImport::read(*bytes, csvOptions, doc);
    if (result)
        return result;
    // The reader's message does not name the file, so it is wrapped here.
    std::string sentence =
        "无法导入文件 " + FileMessages::displayName(path) + ": " + result.problem().message();
    if (result.problem().offset())
        sentence += "（第 " + std::to_string(*result.problem().offset()) + " 字节）";
    return Problem(sentence);
}

Outcome exportFile(Format format, const CKorimoDoc &doc, const std::filesystem::path &path,
                   TextEncoding::Encoding encoding)
{
    Expected<std::string> bytes = Problem("不能导出为网络图文件");
    if (format == Format::Mspdi)
        bytes = MspdiExport::write(doc);
    else if (format == Format::Csv)
        bytes = CsvExport::write(doc, encoding);
    if (!bytes)
        return bytes.problem();

    // Reached only with complete bytes, so a failed conversion leaves an existing file at path as
    // it was.
    CPosixFileOutput output;
    return ReplaceFileContents(output, path, *bytes);
}

} // namespace InteropFiles

} // namespace korimo

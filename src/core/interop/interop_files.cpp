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

FileResult importFile(Format format, const std::filesystem::path &path, CKorimoDoc &doc,
                      const CsvImportOptions &csvOptions, std::vector<std::string> &warnings)
{
    std::string bytes;
    std::string reason;
    if (FileInput::readRegularFile(path, bytes, reason) != FileInput::ReadStatus::Read)
        return FileResult::failure(reason);
    FileResult result = FileResult::failure("不能导入网络图文件");
    if (format == Format::Mspdi)
        result = MspdiImport::read(bytes, doc, warnings);
    else if (format == Format::Csv)
        result = CsvImport::read(bytes, csvOptions, doc, warnings);
    if (result)
        return result;
    std::string sentence = "无法导入文件 " + FileMessages::displayName(path) + ": " + result.reason();
    if (result.offset())
        sentence += "（第 " + std::to_string(*result.offset()) + " 字节）";
    return FileResult::failure(sentence);
}

FileResult exportFile(Format format, const CKorimoDoc &doc, const std::filesystem::path &path,
                      TextEncoding::Encoding encoding)
{
    std::string bytes;
    FileResult encoded = FileResult::failure("不能导出为网络图文件");
    if (format == Format::Mspdi)
        encoded = MspdiExport::write(doc, bytes);
    else if (format == Format::Csv)
        encoded = CsvExport::write(doc, encoding, bytes);
    if (!encoded)
        return encoded;

    CPosixFileOutput output;
    const std::filesystem::path target = resolveSaveTarget(path);
    std::filesystem::path staged;
    if (FileResult written = stageFile(output, target, bytes, staged); !written)
        return written;
    if (FileResult replaced = output.replace(staged, target); !replaced) {
        output.remove(staged);
        return replaced;
    }
    return FileResult::success();
}

} // namespace InteropFiles

} // namespace korimo

#pragma once

#include "core/interop/text_encoding.h"
#include "core/model/expected.h"

#include <string>

namespace korimo {

class CKorimoDoc;

// Writing the works as a table for Excel and WPS.
namespace CsvExport {

// The file's bytes with CRLF line ends: UTF-8 with a byte order mark, or GBK. Columns
// 工作名称, 持续时间, 紧前工作, 延迟时间, for an analysed project also the computed times
// and dates, then one column "资源:<编码>" per resource code the works use; below the
// works the project calendar (CsvCalendar). Fails when a text has no GBK form.
Expected<std::string> write(const CKorimoDoc &doc, TextEncoding::Encoding encoding);

} // namespace CsvExport

} // namespace korimo

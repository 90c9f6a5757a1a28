#pragma once

#include "core/model/expected.h"

#include <string>

namespace korimo {

class CKorimoDoc;

// Writing MS Project XML (MSPDI, save version 14) in the schema's element order.
namespace MspdiExport {

// The file's bytes (UTF-8): the project with one base calendar (the weekly rest days,
// eight working hours a day, the rest dates as exceptions), the project summary task
// and one task per work with its finish-to-start links (a start delay is a lag of as
// many elapsed days, or a "start no earlier than" date without predecessors), the
// analysis results when the project has them, the library entries used and their
// assignments. Fails only for a start date that is no date.
Expected<std::string> write(const CKorimoDoc &doc);

} // namespace MspdiExport

} // namespace korimo

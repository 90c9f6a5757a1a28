#pragma once

#include "core/interop/import_warnings.h"
#include "core/model/expected.h"

#include <string_view>

namespace korimo {

class CKorimoDoc;

// Reading MS Project XML (MSPDI), with the MS Project namespace or without one.
namespace MspdiImport {

// Replaces doc's project with the file's: tasks in ID order become works (the project
// summary, summary tasks and null tasks are left out, links to or from a summary reach
// its leaf tasks), the project calendar becomes the weekly rest days and rest dates,
// and resources not yet in doc's library are added to it. The project is analysed,
// untitled and modified. Whatever had to change or was left out is one warning each.
// Gives the warnings. A file that is not MS Project XML fails with the reason and
// leaves doc as it was.
Expected<ImportWarnings> read(std::string_view bytes, CKorimoDoc &doc);

} // namespace MspdiImport

} // namespace korimo

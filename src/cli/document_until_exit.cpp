#include "cli/document_until_exit.h"

#include "core/model/korimo_doc.h"

#include <memory>
#include <vector>

namespace korimo {

CKorimoDoc &DocumentUntilExit()
{
    // Allocated and never destroyed, so no destructor runs at exit.
    static auto *const documents = new std::vector<std::unique_ptr<CKorimoDoc>>;
    return *documents->emplace_back(std::make_unique<CKorimoDoc>());
}

} // namespace korimo

// Any bytes as a project file: reading never crashes, and whatever reads writes
// back to a file that reads again to the same bytes.
#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace korimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    CKorimoDoc doc;
    doc.DeleteContents(0.0);
    if (!ProjectFile::read(bytes, doc))
        return 0;

    const Expected<std::string> written = ProjectFile::write(doc);
    if (!written)
        return 0; // a text that cannot be stored is refused, never written damaged

    CKorimoDoc again;
    again.DeleteContents(0.0);
    if (!ProjectFile::read(*written, again))
        std::abort();
    const Expected<std::string> rewritten = ProjectFile::write(again);
    if (!rewritten || *rewritten != *written)
        std::abort();
    return 0;
}

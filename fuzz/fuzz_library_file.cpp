// Any bytes as a resource library file: reading never crashes, and whatever
// reads writes back to a file that reads again to the same entries.
#include "core/storage/library_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace korimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    ResourceList library;
    if (!LibraryFile::read(bytes, library))
        return 0;

    const Expected<std::string> written = LibraryFile::write(library);
    if (!written)
        return 0;

    ResourceList again;
    if (!LibraryFile::read(*written, again))
        std::abort();
    const Expected<std::string> rewritten = LibraryFile::write(again);
    if (!rewritten || *rewritten != *written)
        std::abort();
    return 0;
}

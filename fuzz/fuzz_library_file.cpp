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

    std::string written;
    if (!LibraryFile::write(library, written))
        return 0;

    ResourceList again;
    std::string rewritten;
    if (!LibraryFile::read(written, again) || !LibraryFile::write(again, rewritten) || rewritten != written)
        std::abort();
    return 0;
}

/*
 * Moves whole files in binary mode, so no newline translation alters the bytes.
 */
#include "support/file_bytes.h"

#include <fstream>

namespace korimo {

std::string readWholeFile(const std::filesystem::path &path)
{
    // Opened at the end, so that tellg gives the buffer size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::string readFileOrMissing(const std::filesystem::path &path)
{
    // With an error_code, a failed lookup yields false, hence "<missing>", instead of throwing.
    std::error_code error;
    return std::filesystem::exists(path, error) ? readWholeFile(path) : "<missing>";
}

void writeWholeFile(const std::filesystem::path &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace korimo

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korimo {

// The whole file as bytes; empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path &path);

// The whole file, or "<missing>" when there is none: a sweep's before/after
// comparison then tells a vanished file from an emptied one.
std::string readFileOrMissing(const std::filesystem::path &path);

// Creates or empties the file and writes bytes.
void writeWholeFile(const std::filesystem::path &path, std::string_view bytes);

} // namespace korimo

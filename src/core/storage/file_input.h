#pragma once

#include "core/model/expected.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace korimo {

// Reading whole files the program was handed: only regular files (a device or a
// pipe could feed bytes without end or block the open). The buffer is sized from
// the size the file claims, but read() decides: a file that grows or shrinks while
// it is read gives what read() returned.
namespace FileInput {

// The whole of a regular file. One longer than limit bytes is refused as damaged
// ("文件太长").
Expected<std::string> readRegularFile(const std::filesystem::path &path,
                                      std::size_t limit = SIZE_MAX);

// The same, but a file that does not exist is no problem: nullopt.
Expected<std::optional<std::string>> readRegularFileIfPresent(const std::filesystem::path &path,
                                                              std::size_t limit = SIZE_MAX);

// The same for a file in a private folder: a symbolic link is not followed and
// a file that belongs to another user is refused, so nobody can plant one.
Expected<std::string> readOwnRegularFile(const std::filesystem::path &path,
                                         std::size_t limit = SIZE_MAX);

// An environment variable; unset and empty are the same.
std::optional<std::string> environment(const char *name);

} // namespace FileInput

} // namespace korimo

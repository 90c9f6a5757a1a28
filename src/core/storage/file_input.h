#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace korimo {

// Reading whole files the program was handed: only regular files (a device or a
// pipe could feed bytes without end or block the open), the buffer growing with
// what read() returns, so the size a file claims is never trusted either.
namespace FileInput {

enum class ReadStatus { Read, Missing, TooLong, Failed };

// The whole of a regular file, at most limit bytes. On anything but Read, reason
// holds the message for the user (empty for TooLong, which only the caller can word).
ReadStatus readRegularFile(const std::filesystem::path &path, std::string &bytes,
                           std::string &reason, std::size_t limit = SIZE_MAX);

// The same for a file in a private folder: a symbolic link is not followed and
// a file that belongs to another user is refused, so nobody can plant one.
ReadStatus readOwnRegularFile(const std::filesystem::path &path, std::string &bytes,
                              std::string &reason, std::size_t limit = SIZE_MAX);

// An environment variable; unset and empty are the same.
std::optional<std::string> environment(const char *name);

} // namespace FileInput

} // namespace korimo

#include "core/storage/file_input.h"

#include "core/storage/file_descriptor.h"
#include "core/storage/file_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace korimo {

namespace FileInput {

namespace {

Expected<std::optional<std::string>> readFile(const std::filesystem::path &path, std::size_t limit,
                                              bool ownOnly)
{
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer. It does
    // not change reads of a regular file, the only kind read on.
    const CFileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (ownOnly ? O_NOFOLLOW : 0)));
    if (!fd.isOpen()) {
        const int error = errno;
        if (error == ENOENT)
            return std::optional<std::string>();
        return Problem(FileMessages::cannotOpen(path, FileMessages::systemErrorText(error)));
    }
    struct stat info
    {
    };
    if (::fstat(fd.get(), &info) != 0) {
        const int error = errno;
        return Problem(FileMessages::cannotRead(path, FileMessages::systemErrorText(error)));
    }
    if (!S_ISREG(info.st_mode))
        return Problem(FileMessages::notRegularFile(path));
    if (ownOnly && info.st_uid != ::geteuid())
        return Problem(FileMessages::cannotOpen(path, "文件属于其他用户"));
    // Reads into room for the size fstat reports, and one more read finds the end.
    // The room is reserved, not filled: each step of a megabyte is zeroed just before
    // the read overwrites it, while it is in the cache, and a large file costs no
    // separate pass. The size is a hint only: a file that grows meanwhile is read on,
    // the room doubling, and one that shrinks is cut to what arrived.
    const std::size_t claimed =
        info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : std::size_t{0};
    constexpr std::size_t kStep = std::size_t{1} << 20;
    std::string bytes;
    bytes.reserve(std::min(claimed, limit) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            const std::size_t room = bytes.capacity() > filled
                                         ? std::min(bytes.capacity(), filled + kStep)
                                         : std::max<std::size_t>(2 * filled, 65536);
            bytes.resize(room);
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Problem(FileMessages::cannotRead(path, FileMessages::systemErrorText(errno)));
        }
        filled += static_cast<std::size_t>(got);
        if (filled > limit)
            return FileMessages::damaged(path, Problem("文件太长"));
    }
    bytes.resize(filled);
    return std::optional<std::string>(std::move(bytes));
}

Expected<std::string> presentOnly(const std::filesystem::path &path,
                                  Expected<std::optional<std::string>> read)
{
    if (!read)
        return read.problem();
    if (!read->has_value())
        return Problem(FileMessages::cannotOpen(path, FileMessages::systemErrorText(ENOENT)));
    return std::move(**read);
}

} // namespace

Expected<std::optional<std::string>> readRegularFileIfPresent(const std::filesystem::path &path,
                                                              std::size_t limit)
{
    return readFile(path, limit, false);
}

Expected<std::string> readOwnRegularFile(const std::filesystem::path &path, std::size_t limit)
{
    return presentOnly(path, readFile(path, limit, true));
}

Expected<std::string> readRegularFile(const std::filesystem::path &path, std::size_t limit)
{
    Expected<std::optional<std::string>> read = readRegularFileIfPresent(path, limit);
    if (!read)
        return read.problem();
    if (!read->has_value())
        return Problem(FileMessages::cannotOpen(path, FileMessages::systemErrorText(ENOENT)));
    return std::move(**read);
}

std::optional<std::string> environment(const char *name)
{
    const char *value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

} // namespace FileInput

} // namespace korimo

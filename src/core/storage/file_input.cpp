#include "core/storage/file_input.h"

#include "core/storage/file_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace korimo {

namespace FileInput {

namespace {

ReadStatus readFile(const std::filesystem::path &path, std::string &bytes, std::string &reason,
                    std::size_t limit, bool ownOnly)
{
    bytes.clear();
    reason.clear();
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer. It does
    // not change reads of a regular file, the only kind read on.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (ownOnly ? O_NOFOLLOW : 0));
    if (fd < 0) {
        const int error = errno;
        reason = FileMessages::cannotOpen(path, FileMessages::systemErrorText(error));
        return error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        reason = FileMessages::cannotRead(path, FileMessages::systemErrorText(errno));
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = FileMessages::notRegularFile(path);
        return ReadStatus::Failed;
    }
    if (ownOnly && info.st_uid != ::geteuid()) {
        ::close(fd);
        reason = FileMessages::cannotOpen(path, "文件属于其他用户");
        return ReadStatus::Failed;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reason = FileMessages::cannotRead(path, FileMessages::systemErrorText(errno));
            ::close(fd);
            return ReadStatus::Failed;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > limit) {
            ::close(fd);
            return ReadStatus::TooLong;
        }
    }
    ::close(fd);
    return ReadStatus::Read;
}

} // namespace

ReadStatus readRegularFile(const std::filesystem::path &path, std::string &bytes,
                           std::string &reason, std::size_t limit)
{
    return readFile(path, bytes, reason, limit, false);
}

ReadStatus readOwnRegularFile(const std::filesystem::path &path, std::string &bytes,
                              std::string &reason, std::size_t limit)
{
    return readFile(path, bytes, reason, limit, true);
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

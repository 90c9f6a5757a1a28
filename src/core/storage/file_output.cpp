#include "core/storage/file_output.h"

#include "core/storage/file_descriptor.h"
#include "core/storage/file_messages.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>

namespace korimo {

namespace {

// Every step of a save fails as a write of the file being saved: the temporary
// file it goes through is no concern of the user's.
Problem writeFailure(const std::filesystem::path &target, int error)
{
    return Problem(FileMessages::cannotWrite(target, FileMessages::systemErrorText(error)));
}

class CPosixOutputFile final : public COutputFile
{
public:
    CPosixOutputFile(std::filesystem::path path, std::filesystem::path target, CFileDescriptor fd)
        : m_path(std::move(path)), m_target(std::move(target)), m_fd(std::move(fd))
    {
    }

    const std::filesystem::path &path() const override { return m_path; }

    Outcome write(std::string_view bytes) override
    {
        // A quarter of a megabyte a call: the system caches what one call writes in
        // pages of a size that grows with the call, and one call for a whole large
        // file makes it find that many contiguous free pages at once, which takes
        // longer than the copy.
        constexpr std::size_t kChunk = std::size_t{1} << 18;
        while (!bytes.empty()) {
            const ssize_t written =
                ::write(m_fd.get(), bytes.data(), std::min(bytes.size(), kChunk));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return writeFailure(m_target, errno);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return Outcome::done();
    }

    Outcome sync() override
    {
        if (::fsync(m_fd.get()) != 0)
            return writeFailure(m_target, errno);
        return Outcome::done();
    }

    Outcome close() override
    {
        if (const int error = m_fd.close(); error != 0)
            return writeFailure(m_target, error);
        return Outcome::done();
    }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_target;
    CFileDescriptor m_fd;
};

std::filesystem::path folderOf(const std::filesystem::path &path)
{
    const std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace

std::filesystem::path ResolveSaveTarget(const std::filesystem::path &target)
{
    // Followed by hand, link by link, so that a link to a file that does not
    // exist yet leads to that file's name rather than to the link itself.
    std::filesystem::path current = target;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(current, error))
            return current;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error)
            return current;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current; // a loop of links; the save fails on it with the system's reason
}

namespace {

std::string randomLetters(std::size_t count)
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random(std::random_device{}());
    std::string letters;
    for (std::size_t i = 0; i < count; ++i)
        letters += kLetters[random() % kLetters.size()];
    return letters;
}

bool isReadOnly(const std::filesystem::path &path, const struct stat &info)
{
    // root may write any file; a file without any write permission is still
    // one the user meant to keep as it is.
    if (::geteuid() == 0)
        return (info.st_mode & 0222) == 0;
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

} // namespace

bool IsOurTemporaryName(std::string_view name)
{
    if (name.size() == kTempPrefix.size() + 8 + kTempSuffix.size() &&
        name.starts_with(kTempPrefix) && name.ends_with(kTempSuffix))
        return true;
    // ".NAME.dat.<digits>.tmp"
    if (!name.starts_with('.') || !name.ends_with(".tmp"))
        return false;
    std::string_view rest = name.substr(0, name.size() - 4);
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == rest.size() || rest.size() - dot - 1 > 9)
        return false;
    const std::string_view digits = rest.substr(dot + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return rest.substr(0, dot).ends_with(".dat") && dot > 5;
}

int RemoveStaleTemporaries(const std::filesystem::path &folder)
{
    DIR *dir = ::opendir(folderOf(folder / "x").c_str());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!IsOurTemporaryName(name))
            continue;
        const int fd =
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info = {};
        // Another user's file is not ours to judge; a locked one is being written.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlinkat(dirFd, entry->d_name, 0) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

Outcome CheckSaveTarget(const std::filesystem::path &target)
{
    struct stat info = {};
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return writeFailure(target, EISDIR);
        if (!S_ISREG(info.st_mode))
            return Problem(FileMessages::cannotWrite(target, "不是普通文件"));
        if (isReadOnly(target, info))
            return Problem("文件 " + FileMessages::displayName(target) + " 是只读的");
    } else if (errno != ENOENT) {
        return writeFailure(target, errno);
    }
    const std::filesystem::path folder = folderOf(target);
    struct stat folderInfo = {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        return Problem(FileMessages::cannotWrite(target, "文件夹 " + folder.string() + " 不存在"));
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return writeFailure(target, errno);
    return Outcome::done();
}

bool SameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    struct stat first = {};
    struct stat second = {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code error;
    const std::filesystem::path left =
        std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
    const std::filesystem::path right =
        std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
    return left.lexically_normal() == right.lexically_normal();
}

bool CFileOutput::keepPrevious(const std::filesystem::path &, std::filesystem::path &kept)
{
    kept.clear();
    return false;
}

CPosixFileOutput::~CPosixFileOutput()
{
    for (const auto &[path, fd] : m_locks)
        ::close(fd);
}

void CPosixFileOutput::release(const std::filesystem::path &path)
{
    const auto held = std::find_if(m_locks.begin(), m_locks.end(),
                                   [&](const auto &lock) { return lock.first == path; });
    if (held == m_locks.end())
        return;
    ::close(held->second);
    m_locks.erase(held);
}

bool CPosixFileOutput::keepPrevious(const std::filesystem::path &target,
                                    std::filesystem::path &kept)
{
    kept.clear();
    const std::filesystem::path folder = folderOf(target);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::filesystem::path candidate =
            folder / (std::string(kTempPrefix) + randomLetters(8) + std::string(kTempSuffix));
        if (::link(target.c_str(), candidate.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Locked like a temporary file, so no other save takes it for a stale one.
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::flock(fd, LOCK_SH);
            m_locks.emplace_back(candidate, fd);
        }
        kept = candidate;
        return true;
    }
    return false;
}

Expected<std::unique_ptr<COutputFile>>
CPosixFileOutput::createTemp(const std::filesystem::path &target)
{
    const std::filesystem::path folder = folderOf(target);
    int lastError = EEXIST;
    for (int attempt = 0; attempt < 100 && lastError == EEXIST; ++attempt) {
        // A short name, so that a target name of up to 255 bytes can be saved.
        const std::filesystem::path candidate =
            folder / (std::string(kTempPrefix) + randomLetters(8) + std::string(kTempSuffix));
        // 0666 lets the umask decide, as for any new file.
        CFileDescriptor fd(::open(candidate.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  m_bOwnerOnly ? 0600 : 0666));
        if (!fd.isOpen()) {
            lastError = errno;
            continue;
        }
        ::flock(fd.get(), LOCK_EX);
        // The lock lives on in a second descriptor after the file is closed, until
        // the file is renamed into place or removed.
        if (const int lock = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0); lock >= 0)
            m_locks.emplace_back(candidate, lock);
        struct stat existing
        {
        };
        if (m_bOwnerOnly) {
            ::fchmod(fd.get(), 0600);
        } else if (::stat(target.c_str(), &existing) == 0) {
            // Owner and group first: a change of owner may clear the set-id bits.
            if (::fchown(fd.get(), existing.st_uid, existing.st_gid) != 0)
                static_cast<void>(::fchown(fd.get(), static_cast<uid_t>(-1), existing.st_gid));
            ::fchmod(fd.get(), existing.st_mode & 07777);
        }
        return std::unique_ptr<COutputFile>(
            std::make_unique<CPosixOutputFile>(candidate, target, std::move(fd)));
    }
    if (lastError == ENOENT || lastError == ENOTDIR)
        return Problem(FileMessages::cannotWrite(target, "文件夹 " + folder.string() + " 不存在"));
    return writeFailure(target, lastError);
}

Outcome CPosixFileOutput::replace(const std::filesystem::path &from,
                                  const std::filesystem::path &to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return writeFailure(to, errno);
    release(from);
    // Make the new name durable too. The file is complete and in place either way,
    // so a folder that cannot be synced does not fail the save.
    const CFileDescriptor folder(::open(folderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen())
        ::fsync(folder.get());
    return Outcome::done();
}

void CPosixFileOutput::remove(const std::filesystem::path &path)
{
    ::unlink(path.c_str());
    release(path);
}

Expected<std::filesystem::path> StageFile(CFileOutput &output, const std::filesystem::path &target,
                                          std::string_view bytes)
{
    Expected<std::unique_ptr<COutputFile>> created = output.createTemp(target);
    if (!created)
        return created.problem();
    std::unique_ptr<COutputFile> file = std::move(*created);
    const std::filesystem::path temp = file->path();
    Outcome result = file->write(bytes);
    if (result)
        result = file->sync();
    // Closed in every case, and a failed close fails the staging as well.
    Outcome closed = file->close();
    if (result && !closed)
        result = std::move(closed);
    if (!result) {
        file.reset();
        output.remove(temp);
        return result.problem();
    }
    return temp;
}

Outcome ReplaceFileContents(CFileOutput &output, const std::filesystem::path &path,
                            std::string_view bytes)
{
    const std::filesystem::path target = ResolveSaveTarget(path);
    const Expected<std::filesystem::path> staged = StageFile(output, target, bytes);
    if (!staged)
        return staged.problem();
    if (Outcome replaced = output.replace(*staged, target); !replaced) {
        output.remove(*staged);
        return replaced;
    }
    return Outcome::done();
}

} // namespace korimo

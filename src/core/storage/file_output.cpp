#include "core/storage/file_output.h"

#include "core/storage/file_descriptor.h"
#include "core/storage/file_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_fd.get(), bytes.data(), bytes.size());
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
    std::error_code error;
    if (std::filesystem::is_symlink(target, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
        if (!error)
            return resolved;
    }
    return target;
}

Expected<std::unique_ptr<COutputFile>>
CPosixFileOutput::createTemp(const std::filesystem::path &target)
{
    const std::filesystem::path folder = folderOf(target);
    std::random_device seed;
    std::mt19937_64 random(seed());
    int lastError = EEXIST;
    for (int attempt = 0; attempt < 100 && lastError == EEXIST; ++attempt) {
        const std::filesystem::path candidate =
            folder / ("." + target.filename().string() + "." + std::to_string(random() % 1000000000) + ".tmp");
        // 0666 lets the umask decide, as for any new file.
        CFileDescriptor fd(
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.isOpen()) {
            lastError = errno;
            continue;
        }
        struct stat existing{};
        if (::stat(target.c_str(), &existing) == 0)
            ::fchmod(fd.get(), existing.st_mode & 07777);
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

/*
 * Creates a locked temporary file beside the target, lets the caller draw into it through a QFile
 * and renames it over the target on commit. Until that rename succeeds the target keeps its old
 * content, and the destructor removes the temporary file.
 */
#include "cli/render_output.h"

#include "core/storage/file_messages.h"
#include "core/storage/file_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace korimo {

namespace {

Problem writeProblem(const std::filesystem::path &target, int error)
{
    return Problem(FileMessages::cannotWrite(target, FileMessages::systemErrorText(error)));
}

} // namespace

Expected<std::unique_ptr<CRenderOutput>> CRenderOutput::create(const std::filesystem::path &target)
{
    if (Outcome usable = CheckSaveTarget(target); !usable)
        return usable.problem();
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(kTempPrefix);
        for (int i = 0; i < 8; ++i)
            name += kLetters[random() % kLetters.size()];
        name += kTempSuffix;
        const std::filesystem::path temp = folder / name;
        // O_EXCL makes creation fail if the name is taken, so an existing file is never opened;
        // EEXIST then leads to a new random name, up to 100 times.
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return writeProblem(target, errno);
        }
        ::flock(fd, LOCK_EX);
        return std::unique_ptr<CRenderOutput>(new CRenderOutput(target, temp, fd));
    }
    return writeProblem(target, EEXIST);
}

CRenderOutput::CRenderOutput(std::filesystem::path target, std::filesystem::path temp, int fd)
    : m_target(std::move(target)), m_temp(std::move(temp)), m_nFd(fd)
{
    // DontCloseHandle leaves the descriptor to this class: commit still needs it for fsync after
    // the QFile is closed, and the destructor closes it.
    m_file.open(m_nFd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
}

CRenderOutput::~CRenderOutput()
{
    m_file.close();
    if (!m_bCommitted)
        ::unlink(m_temp.c_str());
    if (m_nFd >= 0)
        ::close(m_nFd);
}

Outcome CRenderOutput::commit()
{
    // Flushed explicitly because QFile::close ignores flush errors.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return Problem(FileMessages::cannotWrite(m_target, m_file.errorString().toStdString()));
    m_file.close();
    // Synced before the rename, so the target's name is not given to data that failed to reach the
    // disk.
    if (::fsync(m_nFd) != 0)
        return writeProblem(m_target, errno);
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return writeProblem(m_target, errno);
    // From here the temporary name no longer exists, and the destructor must not unlink it.
    m_bCommitted = true;
    return Outcome::done();
}

} // namespace korimo

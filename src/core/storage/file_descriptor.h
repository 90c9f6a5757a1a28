#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace korimo {

// An open POSIX file descriptor that is closed when it goes away, on every path.
class CFileDescriptor
{
public:
    CFileDescriptor() = default;
    // Takes fd as returned by ::open; a negative one holds nothing.
    explicit CFileDescriptor(int fd) noexcept : m_nFd(fd) {}
    CFileDescriptor(CFileDescriptor &&other) noexcept : m_nFd(std::exchange(other.m_nFd, -1)) {}
    CFileDescriptor &operator=(CFileDescriptor &&other) noexcept
    {
        if (this != &other) {
            closeQuietly();
            m_nFd = std::exchange(other.m_nFd, -1);
        }
        return *this;
    }
    CFileDescriptor(const CFileDescriptor &) = delete;
    CFileDescriptor &operator=(const CFileDescriptor &) = delete;
    ~CFileDescriptor() { closeQuietly(); }

    int get() const { return m_nFd; }
    bool isOpen() const { return m_nFd >= 0; }

    // Closes now and gives the close's error number, 0 when it succeeded. Some file
    // systems report a failed write only here; a close is never retried.
    int close() noexcept
    {
        if (m_nFd < 0)
            return 0;
        return ::close(std::exchange(m_nFd, -1)) == 0 ? 0 : errno;
    }

private:
    // For paths that already failed or only read: the close's result cannot change
    // the outcome. errno is kept for the caller's message.
    void closeQuietly() noexcept
    {
        if (m_nFd < 0)
            return;
        const int error = errno;
        ::close(std::exchange(m_nFd, -1));
        errno = error;
    }

    int m_nFd = -1;
};

} // namespace korimo

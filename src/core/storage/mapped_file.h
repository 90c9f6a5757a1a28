#pragma once

#include "core/model/expected.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korimo {

// A regular file mapped read-only into memory: its bytes without a copy, read
// straight from the system's cache of the file. A large project is read several
// times faster so than through a buffer of its own, whose every page must be
// zeroed and filled first.
//
// Another program may cut the file short in place while it is mapped. Its pages past
// the new end then read as zeros instead of ending the process (SIGBUS), and
// intact() tells afterwards whether everything read was the file as it was opened.
class CMappedFile
{
public:
    // The file at path, under the same rules and with the same messages as
    // FileInput::readRegularFile; one that cannot be mapped is read into memory.
    static Expected<CMappedFile> open(const std::filesystem::path &path,
                                      std::size_t limit = SIZE_MAX);

    CMappedFile(CMappedFile &&other) noexcept;
    CMappedFile &operator=(CMappedFile &&other) noexcept;
    CMappedFile(const CMappedFile &) = delete;
    CMappedFile &operator=(const CMappedFile &) = delete;
    ~CMappedFile();

    std::string_view bytes() const { return m_bytes; }
    // False when the file was cut short or rewritten since it was opened: what was
    // read from bytes() may be damaged and must be thrown away.
    bool intact() const;
    // The failure to give the user when intact() is false.
    Problem changedProblem() const;

private:
    CMappedFile() = default;
    void release() noexcept;

    std::filesystem::path m_path;
    std::string_view m_bytes;
    std::string m_strCopy;      // the bytes when the file could not be mapped
    void *m_pMapping = nullptr; // else the mapping, m_nMapped bytes
    std::size_t m_nMapped = 0;
    int m_nGuard = -1; // the slot that turns a vanished page into zeros
    int m_nFd = -1;
    std::int64_t m_nModifiedNs = 0;
};

} // namespace korimo

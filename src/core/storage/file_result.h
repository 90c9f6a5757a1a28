#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace korimo {

// The outcome of reading or writing a file: success, or failure with a reason
// that can be shown to the user as it is. A reader's failure also carries the
// byte offset (from 0) at which the file stopped making sense.
class FileResult
{
public:
    static FileResult success() { return FileResult(); }
    static FileResult failure(std::string reason) { return FileResult(std::move(reason), std::nullopt); }
    static FileResult failureAt(std::size_t offset, std::string reason)
    {
        return FileResult(std::move(reason), offset);
    }

    bool ok() const { return !m_bFailed; }
    explicit operator bool() const { return ok(); }
    const std::string &reason() const { return m_strReason; }
    const std::optional<std::size_t> &offset() const { return m_nOffset; }

private:
    FileResult() = default;
    FileResult(std::string reason, std::optional<std::size_t> offset)
        : m_bFailed(true), m_strReason(std::move(reason)), m_nOffset(offset)
    {
    }

    bool m_bFailed = false;
    std::string m_strReason;
    std::optional<std::size_t> m_nOffset;
};

} // namespace korimo

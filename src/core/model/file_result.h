#pragma once

#include <string>
#include <utility>

// The outcome of reading or writing a file: success, or failure with a reason
// that can be shown to the user as it is.
class FileResult
{
public:
    static FileResult success() { return FileResult(); }
    static FileResult failure(std::string reason) { return FileResult(std::move(reason)); }

    bool ok() const { return !m_bFailed; }
    explicit operator bool() const { return ok(); }
    const std::string &reason() const { return m_strReason; }

private:
    FileResult() = default;
    explicit FileResult(std::string reason) : m_bFailed(true), m_strReason(std::move(reason)) {}

    bool m_bFailed = false;
    std::string m_strReason;
};

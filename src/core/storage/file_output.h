#pragma once

#include "core/model/expected.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace korimo {

// The file operations a save is made of, behind an interface so that a test can
// make any single step fail: creating the temporary file, any byte of a write,
// the sync, the close or the rename.

// One new file being written.
class COutputFile
{
public:
    virtual ~COutputFile() = default;

    virtual const std::filesystem::path &path() const = 0;
    // Writes all bytes or fails; a failure may leave some of them written.
    virtual Outcome write(std::string_view bytes) = 0;
    // Pushes everything written to the storage device (fsync).
    virtual Outcome sync() = 0;
    virtual Outcome close() = 0;
};

class CFileOutput
{
public:
    virtual ~CFileOutput() = default;

    // A new, empty temporary file in the folder of target, which is left alone.
    virtual Expected<std::unique_ptr<COutputFile>>
    createTemp(const std::filesystem::path &target) = 0;
    // Puts from in the place of to, atomically when both are in one folder.
    virtual Outcome replace(const std::filesystem::path &from, const std::filesystem::path &to) = 0;
    // Removes a temporary file; a file already gone is no error.
    virtual void remove(const std::filesystem::path &path) = 0;
};

// The real file system. The temporary file gets the permissions of the file it
// will replace (or the usual ones of a new file), and a symbolic link as target
// is followed, so a save replaces the file the link points to and keeps the link.
class CPosixFileOutput final : public CFileOutput
{
public:
    Expected<std::unique_ptr<COutputFile>> createTemp(const std::filesystem::path &target) override;
    Outcome replace(const std::filesystem::path &from, const std::filesystem::path &to) override;
    void remove(const std::filesystem::path &path) override;
};

// Writes bytes to a new temporary file beside target, synced and closed, and gives
// its path. On failure nothing is left behind and target is untouched.
Expected<std::filesystem::path> StageFile(CFileOutput &output, const std::filesystem::path &target,
                                          std::string_view bytes);

// Writes one file whole or not at all: staged beside the file a save of path
// writes to (ResolveSaveTarget), then renamed over it. On failure the old file is
// as it was and no temporary file is left.
Outcome ReplaceFileContents(CFileOutput &output, const std::filesystem::path &path,
                            std::string_view bytes);

// The path a save writes to: target itself, or what it links to.
std::filesystem::path ResolveSaveTarget(const std::filesystem::path &target);

} // namespace korimo

#pragma once

#include "core/model/expected.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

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
    // A second name for the existing file target, beside it, so that a save that
    // fails after replacing target can put the previous file back. False when
    // the file system cannot give one (no previous file, no hard links).
    virtual bool keepPrevious(const std::filesystem::path &target, std::filesystem::path &kept);
};

// The real file system. The temporary file gets the permissions, and where the
// system allows the owner and group, of the file it will replace (or the usual
// ones of a new file). Its name is short (kTempPrefix, eight letters, kTempSuffix)
// whatever the target's length, and it stays locked (flock) by this object until
// it is renamed or removed, so RemoveStaleTemporaries can tell a file of a save
// in progress from one left by a process that died.
class CPosixFileOutput final : public CFileOutput
{
public:
    CPosixFileOutput() = default;
    // Files readable and writable by their owner only (0600), whatever the file
    // they replace: for the recovery copies, which may hold a password.
    struct OwnerOnly
    {
    };
    explicit CPosixFileOutput(OwnerOnly) : m_bOwnerOnly(true) {}
    CPosixFileOutput(const CPosixFileOutput &) = delete;
    CPosixFileOutput &operator=(const CPosixFileOutput &) = delete;
    ~CPosixFileOutput() override;

    Expected<std::unique_ptr<COutputFile>> createTemp(const std::filesystem::path &target) override;
    Outcome replace(const std::filesystem::path &from, const std::filesystem::path &to) override;
    void remove(const std::filesystem::path &path) override;
    bool keepPrevious(const std::filesystem::path &target, std::filesystem::path &kept) override;

private:
    void release(const std::filesystem::path &path);
    std::vector<std::pair<std::filesystem::path, int>> m_locks;
    bool m_bOwnerOnly = false;
};

inline constexpr std::string_view kTempPrefix = ".korimo-";
inline constexpr std::string_view kTempSuffix = ".tmp";

// Whether a file name is one of our temporary files (this naming, or the longer
// one of earlier versions, ".NAME.dat.123456789.tmp").
bool IsOurTemporaryName(std::string_view name);

// Removes the temporary files of our naming in folder that belong to this user
// and that no live process holds locked: what saves and recovery copies killed
// half-way left behind. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path &folder);

// Whether a save may write target: absent or a regular file that is not
// read-only ("文件 x.dat 是只读的"), in a folder that exists and can be written.
Outcome CheckSaveTarget(const std::filesystem::path &target);

// Whether the two paths name one file (the same inode when both exist, else the
// same absolute path).
bool SameFile(const std::filesystem::path &a, const std::filesystem::path &b);

// Writes bytes to a new temporary file beside target, synced and closed, and gives
// its path. On failure nothing is left behind and target is untouched.
Expected<std::filesystem::path> StageFile(CFileOutput &output, const std::filesystem::path &target,
                                          std::string_view bytes);

// Writes one file whole or not at all: staged beside the file a save of path
// writes to (ResolveSaveTarget), then renamed over it. On failure the old file is
// as it was and no temporary file is left.
Outcome ReplaceFileContents(CFileOutput &output, const std::filesystem::path &path,
                            std::string_view bytes);

// The path a save writes to: target itself, or what it links to, also when the
// link's target does not exist yet (the save creates it and keeps the link).
std::filesystem::path ResolveSaveTarget(const std::filesystem::path &target);

} // namespace korimo

#pragma once

#include "core/model/expected.h"
#include "core/model/resource_use.h"
#include "core/storage/file_output.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korimo {

class CKorimoDoc;

// Opening, making and saving a project together with the shared resource library.
// The editor's document manager and korimo-cli both go through here.
namespace ProjectIo {

// What a file held when this program last read or wrote it: enough to tell
// whether another program has changed it since.
struct FileStamp
{
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t hash = 0;

    bool operator==(const FileStamp &) const = default;
};

// The files as this editor knows them, kept by the caller from open to save and
// from save to save.
struct KnownFiles
{
    std::optional<FileStamp> project;
    // The library as read or last written: the base of the merge at the next save.
    std::optional<ResourceList> library;
    // After a save: the codes whose entries were changed both here and in the
    // file, for which the file's version was kept.
    std::vector<std::string> keptFromDisk;
};

// The stamp of the file as it is now (exists false when there is none).
FileStamp stampOf(const std::filesystem::path &path);
FileStamp stampOfBytes(std::string_view bytes, const std::filesystem::path &path);
// Whether the file differs from what stamp remembers: another size, or another
// modification time with other contents (a file only touched has not changed).
bool changedSince(const std::filesystem::path &path, const FileStamp &stamp);

// Open: reads the project file, empties doc, reads the project and then the
// library. A zero-length file is an empty project. When the project file cannot
// be read doc is left as it was; when its contents or the library are unreadable,
// doc is emptied again (a new project holding the library file's entries, if
// those could be read) and the reason is returned. On success doc is not modified.
// The caller then asks for the password when needsPassword says so.
// With known, what was read is remembered there for the next save.
Outcome open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, KnownFiles *known = nullptr);

// Open in its two steps, for a caller that must tell a failure that left doc alone
// (the file could not be read) from one that replaced its project: the file's bytes,
// then the open of those bytes, which always empties doc first.
Expected<std::string> readProjectFile(const std::filesystem::path &projectPath);
Outcome openBytes(CKorimoDoc &doc, std::string_view bytes, const std::filesystem::path &projectPath,
                  const std::filesystem::path &libraryPath, KnownFiles *known = nullptr);

// open followed by save under another name, for a copy: openForCopy is open, but
// instead of keeping the works it writes each on into projectBytes as it reads it
// (ProjectFile::rewrite), which then holds what save would write, or the text it
// would refuse; saveCopy is save with those bytes. A project of a million works
// is so copied without the memory for its works. known remembers the library only.
Outcome openForCopy(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                    const std::filesystem::path &libraryPath, KnownFiles *known,
                    Expected<std::string> &projectBytes);
Outcome saveCopy(CKorimoDoc &doc, const Expected<std::string> &projectBytes,
                 const std::filesystem::path &projectPath, const std::filesystem::path &libraryPath,
                 KnownFiles *known);

// The project file alone, for tools that only look at it: doc is emptied and
// filled; on failure it is emptied again and the reason returned.
Outcome readProject(CKorimoDoc &doc, const std::filesystem::path &projectPath);

// New project: emptied, with the library read from its file so that the next
// save does not drop entries the user never saw. A missing file is no error.
Outcome newProject(CKorimoDoc &doc, const std::filesystem::path &libraryPath,
                   KnownFiles *known = nullptr);

// The library file's entries. A missing file is an empty library; one that exists
// but cannot be read or is damaged fails with its reason.
Expected<ResourceList> readLibrary(const std::filesystem::path &libraryPath);

bool needsPassword(const CKorimoDoc &doc);
// Exact comparison, byte for byte; an empty entry (the question cancelled) never
// matches a password.
bool passwordMatches(const CKorimoDoc &doc, std::string_view entered);
// After a refused password: nothing of the refused file stays (the title texts
// are emptied too); the library, which is not part of that file, is kept.
void discardRefusedProject(CKorimoDoc &doc);

// Save: both targets are checked first (absent or a writable regular file in a
// writable folder, and not one file: a project saved over the library or the
// other way round is refused). The library and the project are each written to
// a temporary file beside its target, synced and closed; only when both are
// complete are they renamed over the old files, project first. If the library
// cannot be renamed then, the previous project file is put back. On any failure
// the temporary files are removed, the project file on disk is what it was, doc
// stays modified and the reason is returned (a text that cannot be stored names
// its field and work). On success doc is marked unmodified. Stale temporary
// files of earlier saves in both folders are removed.
//
// With known holding the library as read, the library is merged with what the
// file holds now (MergeLibraries) under an exclusive lock on the file
// "ziyuan.dat.lock" beside it, doc's library becomes the merged one and
// known->keptFromDisk lists the codes where the file's version won. known is
// updated to what was written.
Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output,
             KnownFiles *known = nullptr);
Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, KnownFiles *known = nullptr);

// A file kept beside the project and saved with it (the progress sidecar).
struct CompanionFile
{
    std::filesystem::path m_path;
    std::string m_bytes;
};

// save, with companions staged together with the two files and renamed after the
// project and the library; a failure before those renames leaves every file as it was.
Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output,
             std::span<const CompanionFile> companions, KnownFiles *known = nullptr);

} // namespace ProjectIo

} // namespace korimo

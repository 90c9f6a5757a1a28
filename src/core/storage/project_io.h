#pragma once

#include "core/model/expected.h"
#include "core/model/resource_use.h"
#include "core/storage/file_output.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace korimo {

class CKorimoDoc;

// Opening, making and saving a project together with the shared resource library.
// The editor's document manager and korimo-cli both go through here.
namespace ProjectIo {

// Open: reads the project file, empties doc, reads the project and then the
// library. A zero-length file is an empty project. When the project file cannot
// be read doc is left as it was; when its contents or the library are unreadable,
// doc is emptied again (a new project holding the library file's entries, if
// those could be read) and the reason is returned. On success doc is not modified.
// The caller then asks for the password when needsPassword says so.
Outcome open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath);

// Open in its two steps, for a caller that must tell a failure that left doc alone
// (the file could not be read) from one that replaced its project: the file's bytes,
// then the open of those bytes, which always empties doc first.
Expected<std::string> readProjectFile(const std::filesystem::path &projectPath);
Outcome openBytes(CKorimoDoc &doc, std::string_view bytes, const std::filesystem::path &projectPath,
                  const std::filesystem::path &libraryPath);

// The project file alone, for tools that only look at it: doc is emptied and
// filled; on failure it is emptied again and the reason returned.
Outcome readProject(CKorimoDoc &doc, const std::filesystem::path &projectPath);

// New project: emptied, with the library read from its file so that the next
// save does not drop entries the user never saw. A missing file is no error.
Outcome newProject(CKorimoDoc &doc, const std::filesystem::path &libraryPath);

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

// Save: the library and the project are each written to a temporary file beside
// its target, synced and closed; only when both are complete are they renamed
// over the old files, library first. On any failure the temporary files are
// removed, the project file on disk is what it was, doc stays modified and the
// reason is returned (a text that cannot be stored names its field and work).
// On success doc is marked unmodified.
Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output);
Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath);

// A file kept beside the project and saved with it (the progress sidecar).
struct CompanionFile
{
    std::filesystem::path m_path;
    std::string m_bytes;
};

// save, with companions staged together with the two files and renamed after the
// project file; a failure before the project's rename leaves every file as it was.
Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output,
             std::span<const CompanionFile> companions);

} // namespace ProjectIo

} // namespace korimo

#pragma once

#include "core/model/expected.h"
#include "core/storage/file_output.h"
#include "core/storage/project_io.h"

#include <filesystem>
#include <string>

namespace korimo {

class CKorimoDoc;

// The project, its library and its progress sidecar opened and saved together. The
// editor's document manager and korimo-cli go through here instead of ProjectIo.
namespace ProjectBundle {

// ProjectIo::open, then the sidecar. A missing sidecar means no checks; a damaged or
// foreign one leaves the project open without progress, and entries that no longer
// match their work are dropped. Either is told in progressNotice (empty when all is
// well); the project opens regardless, and the sidecar is left as it is.
Outcome open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, std::string &progressNotice);
// ProjectIo::readProject and the sidecar, for tools that do not save the library.
Outcome readProject(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                    std::string &progressNotice);
// Reads the sidecar of projectPath into doc's checks (emptied first); the notice as
// above.
std::string loadProgress(CKorimoDoc &doc, const std::filesystem::path &projectPath);

// ProjectIo::save with the sidecar staged and renamed together with the project.
// Without checks no sidecar is made; one already there is emptied when it is a
// sound sidecar (its checks were removed) and left alone when it could not be read,
// so a damaged sidecar stays for the user to repair. known as for ProjectIo::save.
Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output,
             ProjectIo::KnownFiles *known = nullptr);
Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, ProjectIo::KnownFiles *known = nullptr);

// The sidecar as the recovery copy keeps it: empty without checks.
std::string recoveryBytes(const CKorimoDoc &doc);
// Puts the recovery copy's sidecar bytes into doc; the notice as for open.
std::string restoreProgress(CKorimoDoc &doc, const std::string &bytes);

} // namespace ProjectBundle

} // namespace korimo

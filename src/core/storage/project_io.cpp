#include "core/storage/project_io.h"

#include "core/storage/file_input.h"
#include "core/storage/file_messages.h"
#include "core/model/korimo_doc.h"
#include "core/storage/library_file.h"
#include "core/storage/project_file.h"

#include <string>

namespace korimo {

namespace ProjectIo {

namespace {

using FileInput::ReadStatus;

// Empties doc after a failed open; the library is read again so that a later save
// of the now empty project keeps the entries of the library file.
void emptyAfterFailure(CKorimoDoc &doc, const std::filesystem::path &libraryPath)
{
    doc.DeleteContents();
    ResourceList library;
    if (readLibrary(libraryPath, library))
        doc.m_resourceLib = std::move(library);
    doc.SetModifiedFlag(false);
}

} // namespace

Outcome readLibrary(const std::filesystem::path &libraryPath, ResourceList &library)
{
    std::string bytes;
    std::string reason;
    switch (FileInput::readRegularFile(libraryPath, bytes, reason)) {
    case ReadStatus::Missing:
        return Outcome::done();
    case ReadStatus::TooLong: // no limit is asked for
    case ReadStatus::Failed:
        return Problem(reason);
    case ReadStatus::Read:
        break;
    }
    if (Outcome read = LibraryFile::read(bytes, library); !read)
        return FileMessages::damaged(libraryPath, read.problem());
    return Outcome::done();
}

Outcome open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath)
{
    bool emptied = false;
    return open(doc, projectPath, libraryPath, emptied);
}

Outcome open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, bool &emptied)
{
    emptied = false;
    std::string bytes;
    std::string reason;
    if (FileInput::readRegularFile(projectPath, bytes, reason) != ReadStatus::Read)
        return Problem(reason);

    emptied = true;
    doc.DeleteContents();
    doc.SetModifiedFlag(true);
    if (!bytes.empty()) {
        if (Outcome read = ProjectFile::read(bytes, doc); !read) {
            emptyAfterFailure(doc, libraryPath);
            return FileMessages::damaged(projectPath, read.problem());
        }
    }
    // Read for an empty project file as well, or its first save would write an
    // empty library over the shared one.
    if (Outcome library = readLibrary(libraryPath, doc.m_resourceLib); !library) {
        doc.DeleteContents();
        doc.SetModifiedFlag(false);
        return library;
    }
    doc.SetModifiedFlag(false);
    return Outcome::done();
}

Outcome readProject(CKorimoDoc &doc, const std::filesystem::path &projectPath)
{
    std::string bytes;
    std::string reason;
    if (FileInput::readRegularFile(projectPath, bytes, reason) != ReadStatus::Read)
        return Problem(reason);
    doc.DeleteContents();
    Outcome read = bytes.empty() ? Outcome::done() : ProjectFile::read(bytes, doc);
    if (!read) {
        doc.DeleteContents();
        return FileMessages::damaged(projectPath, read.problem());
    }
    doc.SetModifiedFlag(false);
    return read;
}

Outcome newProject(CKorimoDoc &doc, const std::filesystem::path &libraryPath)
{
    doc.DeleteContents();
    doc.SetModifiedFlag(false);
    ResourceList library;
    Outcome read = readLibrary(libraryPath, library);
    if (read)
        doc.m_resourceLib = std::move(library);
    return read;
}

bool needsPassword(const CKorimoDoc &doc)
{
    return !doc.m_strPassword.empty();
}

bool passwordMatches(const CKorimoDoc &doc, std::string_view entered)
{
    return entered == doc.m_strPassword;
}

void discardRefusedProject(CKorimoDoc &doc)
{
    ResourceList library = std::move(doc.m_resourceLib);
    doc.DeleteContents();
    doc.m_strDesignUnit.clear();
    doc.m_strSupervisor.clear();
    doc.m_strManager.clear();
    doc.m_strSpare.clear();
    doc.m_strChecker.clear();
    doc.m_strReviewer.clear();
    doc.m_resourceLib = std::move(library);
    doc.SetModifiedFlag(false);
}

Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output)
{
    // Both files are encoded before anything touches the disk, so a text that
    // cannot be stored leaves no trace.
    std::string libraryBytes;
    if (Outcome encoded = LibraryFile::write(doc.m_resourceLib, libraryBytes); !encoded)
        return encoded;
    std::string projectBytes;
    if (Outcome encoded = ProjectFile::write(doc, projectBytes); !encoded)
        return encoded;

    const std::filesystem::path libraryTarget = resolveSaveTarget(libraryPath);
    const std::filesystem::path projectTarget = resolveSaveTarget(projectPath);
    if (const std::filesystem::path folder = libraryTarget.parent_path(); !folder.empty()) {
        // The per-user data folder may not exist before the first save.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return Problem(FileMessages::cannotCreateFolder(
                folder, FileMessages::systemErrorText(error.value())));
    }

    std::filesystem::path stagedLibrary;
    if (Outcome staged = stageFile(output, libraryTarget, libraryBytes, stagedLibrary); !staged)
        return staged;
    std::filesystem::path stagedProject;
    if (Outcome staged = stageFile(output, projectTarget, projectBytes, stagedProject); !staged) {
        output.remove(stagedLibrary);
        return staged;
    }
    if (Outcome replaced = output.replace(stagedLibrary, libraryTarget); !replaced) {
        output.remove(stagedLibrary);
        output.remove(stagedProject);
        return replaced;
    }
    if (Outcome replaced = output.replace(stagedProject, projectTarget); !replaced) {
        output.remove(stagedProject);
        return replaced;
    }
    doc.SetModifiedFlag(false);
    return Outcome::done();
}

Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath)
{
    CPosixFileOutput output;
    return save(doc, projectPath, libraryPath, output);
}

} // namespace ProjectIo

} // namespace korimo

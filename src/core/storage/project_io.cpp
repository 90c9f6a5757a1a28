#include "core/storage/project_io.h"

#include "core/storage/file_input.h"
#include "core/storage/file_messages.h"
#include "core/model/korimo_doc.h"
#include "core/storage/library_file.h"
#include "core/storage/project_file.h"

#include <string>
#include <vector>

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

FileResult readLibrary(const std::filesystem::path &libraryPath, ResourceList &library)
{
    std::string bytes;
    std::string reason;
    switch (FileInput::readRegularFile(libraryPath, bytes, reason)) {
    case ReadStatus::Missing:
        return FileResult::success();
    case ReadStatus::TooLong: // no limit is asked for
    case ReadStatus::Failed:
        return FileResult::failure(reason);
    case ReadStatus::Read:
        break;
    }
    if (FileResult read = LibraryFile::read(bytes, library); !read)
        return FileMessages::damaged(libraryPath, read);
    return FileResult::success();
}

FileResult open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                const std::filesystem::path &libraryPath)
{
    bool emptied = false;
    return open(doc, projectPath, libraryPath, emptied);
}

FileResult open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                const std::filesystem::path &libraryPath, bool &emptied)
{
    emptied = false;
    std::string bytes;
    std::string reason;
    if (FileInput::readRegularFile(projectPath, bytes, reason) != ReadStatus::Read)
        return FileResult::failure(reason);

    emptied = true;
    doc.DeleteContents();
    doc.SetModifiedFlag(true);
    if (!bytes.empty()) {
        if (FileResult read = ProjectFile::read(bytes, doc); !read) {
            emptyAfterFailure(doc, libraryPath);
            return FileMessages::damaged(projectPath, read);
        }
    }
    // Read for an empty project file as well, or its first save would write an
    // empty library over the shared one.
    if (FileResult library = readLibrary(libraryPath, doc.m_resourceLib); !library) {
        doc.DeleteContents();
        doc.SetModifiedFlag(false);
        return library;
    }
    doc.SetModifiedFlag(false);
    return FileResult::success();
}

FileResult readProject(CKorimoDoc &doc, const std::filesystem::path &projectPath)
{
    std::string bytes;
    std::string reason;
    if (FileInput::readRegularFile(projectPath, bytes, reason) != ReadStatus::Read)
        return FileResult::failure(reason);
    doc.DeleteContents();
    FileResult read = bytes.empty() ? FileResult::success() : ProjectFile::read(bytes, doc);
    if (!read) {
        doc.DeleteContents();
        return FileMessages::damaged(projectPath, read);
    }
    doc.SetModifiedFlag(false);
    return read;
}

FileResult newProject(CKorimoDoc &doc, const std::filesystem::path &libraryPath)
{
    doc.DeleteContents();
    doc.SetModifiedFlag(false);
    ResourceList library;
    FileResult read = readLibrary(libraryPath, library);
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

FileResult save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                const std::filesystem::path &libraryPath, CFileOutput &output)
{
    return save(doc, projectPath, libraryPath, output, {});
}

FileResult save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                const std::filesystem::path &libraryPath, CFileOutput &output,
                std::span<const CompanionFile> companions)
{
    // Both files are encoded before anything touches the disk, so a text that
    // cannot be stored leaves no trace.
    std::string libraryBytes;
    if (FileResult encoded = LibraryFile::write(doc.m_resourceLib, libraryBytes); !encoded)
        return encoded;
    std::string projectBytes;
    if (FileResult encoded = ProjectFile::write(doc, projectBytes); !encoded)
        return encoded;

    const std::filesystem::path libraryTarget = resolveSaveTarget(libraryPath);
    const std::filesystem::path projectTarget = resolveSaveTarget(projectPath);
    if (const std::filesystem::path folder = libraryTarget.parent_path(); !folder.empty()) {
        // The per-user data folder may not exist before the first save.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return FileResult::failure(
                FileMessages::cannotCreateFolder(folder, FileMessages::systemErrorText(error.value())));
    }

    std::filesystem::path stagedLibrary;
    if (FileResult staged = stageFile(output, libraryTarget, libraryBytes, stagedLibrary); !staged)
        return staged;
    std::filesystem::path stagedProject;
    if (FileResult staged = stageFile(output, projectTarget, projectBytes, stagedProject); !staged) {
        output.remove(stagedLibrary);
        return staged;
    }
    std::vector<std::filesystem::path> companionTargets;
    std::vector<std::filesystem::path> stagedCompanions;
    const auto removeStagedCompanions = [&](std::size_t from) {
        for (std::size_t i = from; i < stagedCompanions.size(); ++i)
            output.remove(stagedCompanions[i]);
    };
    for (const CompanionFile &companion : companions) {
        companionTargets.push_back(resolveSaveTarget(companion.m_path));
        std::filesystem::path staged;
        if (FileResult done = stageFile(output, companionTargets.back(), companion.m_bytes, staged);
            !done) {
            removeStagedCompanions(0);
            output.remove(stagedLibrary);
            output.remove(stagedProject);
            return done;
        }
        stagedCompanions.push_back(std::move(staged));
    }
    if (FileResult replaced = output.replace(stagedLibrary, libraryTarget); !replaced) {
        output.remove(stagedLibrary);
        output.remove(stagedProject);
        removeStagedCompanions(0);
        return replaced;
    }
    if (FileResult replaced = output.replace(stagedProject, projectTarget); !replaced) {
        output.remove(stagedProject);
        removeStagedCompanions(0);
        return replaced;
    }
    for (std::size_t i = 0; i < stagedCompanions.size(); ++i) {
        if (FileResult replaced = output.replace(stagedCompanions[i], companionTargets[i]);
            !replaced) {
            removeStagedCompanions(i);
            return replaced;
        }
    }
    doc.SetModifiedFlag(false);
    return FileResult::success();
}

FileResult save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                const std::filesystem::path &libraryPath)
{
    CPosixFileOutput output;
    return save(doc, projectPath, libraryPath, output);
}

} // namespace ProjectIo

} // namespace korimo

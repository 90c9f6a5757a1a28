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

// Empties doc after a failed open; the library is read again so that a later save
// of the now empty project keeps the entries of the library file.
void emptyAfterFailure(CKorimoDoc &doc, const std::filesystem::path &libraryPath)
{
    doc.DeleteContents();
    if (Expected<ResourceList> library = readLibrary(libraryPath))
        doc.m_resourceLib = std::move(*library);
    doc.SetModifiedFlag(false);
}

} // namespace

Expected<ResourceList> readLibrary(const std::filesystem::path &libraryPath)
{
    const Expected<std::optional<std::string>> bytes =
        FileInput::readRegularFileIfPresent(libraryPath);
    if (!bytes)
        return bytes.problem();
    ResourceList library;
    if (!bytes->has_value())
        return library;
    if (Outcome read = LibraryFile::read(**bytes, library); !read)
        return FileMessages::damaged(libraryPath, read.problem());
    return library;
}

Outcome open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath)
{
    const Expected<std::string> bytes = readProjectFile(projectPath);
    if (!bytes)
        return bytes.problem();
    return openBytes(doc, *bytes, projectPath, libraryPath);
}

Expected<std::string> readProjectFile(const std::filesystem::path &projectPath)
{
    return FileInput::readRegularFile(projectPath);
}

Outcome openBytes(CKorimoDoc &doc, std::string_view bytes, const std::filesystem::path &projectPath,
                  const std::filesystem::path &libraryPath)
{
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
    Expected<ResourceList> library = readLibrary(libraryPath);
    if (!library) {
        doc.DeleteContents();
        doc.SetModifiedFlag(false);
        return library.problem();
    }
    doc.m_resourceLib = std::move(*library);
    doc.SetModifiedFlag(false);
    return Outcome::done();
}

Outcome readProject(CKorimoDoc &doc, const std::filesystem::path &projectPath)
{
    const Expected<std::string> bytes = FileInput::readRegularFile(projectPath);
    if (!bytes)
        return bytes.problem();
    doc.DeleteContents();
    Outcome read = bytes->empty() ? Outcome::done() : ProjectFile::read(*bytes, doc);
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
    Expected<ResourceList> library = readLibrary(libraryPath);
    if (!library)
        return library.problem();
    doc.m_resourceLib = std::move(*library);
    return Outcome::done();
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
    return save(doc, projectPath, libraryPath, output, {});
}

Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output,
             std::span<const CompanionFile> companions)
{
    // Both files are encoded before anything touches the disk, so a text that
    // cannot be stored leaves no trace.
    Expected<std::string> libraryBytes = LibraryFile::write(doc.m_resourceLib);
    if (!libraryBytes)
        return libraryBytes.problem();
    Expected<std::string> projectBytes = ProjectFile::write(doc);
    if (!projectBytes)
        return projectBytes.problem();

    const std::filesystem::path libraryTarget = ResolveSaveTarget(libraryPath);
    const std::filesystem::path projectTarget = ResolveSaveTarget(projectPath);
    if (const std::filesystem::path folder = libraryTarget.parent_path(); !folder.empty()) {
        // The per-user data folder may not exist before the first save.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return Problem(FileMessages::cannotCreateFolder(
                folder, FileMessages::systemErrorText(error.value())));
    }

    const Expected<std::filesystem::path> stagedLibraryFile =
        StageFile(output, libraryTarget, *libraryBytes);
    if (!stagedLibraryFile)
        return stagedLibraryFile.problem();
    const std::filesystem::path &stagedLibrary = *stagedLibraryFile;
    const Expected<std::filesystem::path> stagedProjectFile =
        StageFile(output, projectTarget, *projectBytes);
    if (!stagedProjectFile) {
        output.remove(stagedLibrary);
        return stagedProjectFile.problem();
    }
    const std::filesystem::path &stagedProject = *stagedProjectFile;
    std::vector<std::filesystem::path> companionTargets;
    std::vector<std::filesystem::path> stagedCompanions;
    const auto removeStagedCompanions = [&](std::size_t from) {
        for (std::size_t i = from; i < stagedCompanions.size(); ++i)
            output.remove(stagedCompanions[i]);
    };
    for (const CompanionFile &companion : companions) {
        companionTargets.push_back(ResolveSaveTarget(companion.m_path));
        Expected<std::filesystem::path> staged =
            StageFile(output, companionTargets.back(), companion.m_bytes);
        if (!staged) {
            removeStagedCompanions(0);
            output.remove(stagedLibrary);
            output.remove(stagedProject);
            return staged.problem();
        }
        stagedCompanions.push_back(std::move(*staged));
    }
    if (Outcome replaced = output.replace(stagedLibrary, libraryTarget); !replaced) {
        output.remove(stagedLibrary);
        output.remove(stagedProject);
        removeStagedCompanions(0);
        return replaced;
    }
    if (Outcome replaced = output.replace(stagedProject, projectTarget); !replaced) {
        output.remove(stagedProject);
        removeStagedCompanions(0);
        return replaced;
    }
    for (std::size_t i = 0; i < stagedCompanions.size(); ++i) {
        if (Outcome replaced = output.replace(stagedCompanions[i], companionTargets[i]);
            !replaced) {
            removeStagedCompanions(i);
            return replaced;
        }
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

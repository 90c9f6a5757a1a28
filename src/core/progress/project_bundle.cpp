/*
 * Ties the progress sidecar to the opening, saving and recovery of a project. On opening, the
 * project is read first, because the sidecar's entries are checked against its works; trouble with
 * the sidecar becomes a notice and never turns a successful opening into a failure. On saving, the
 * sidecar's bytes are handed to ProjectIo::save as a companion file instead of being written here.
 * Files and recovery bytes pass through the same parsing step.
 */
#include "core/progress/project_bundle.h"

#include "core/model/korimo_doc.h"
#include "core/progress/progress_file.h"
#include "core/storage/file_input.h"
#include "core/storage/file_messages.h"
#include "core/storage/project_io.h"

#include <vector>

namespace korimo {

namespace ProjectBundle {

namespace {

std::string withoutProgress(const std::string &reason)
{
    return reason + "\n网络图已打开,但不含进度检查;保存之前此文件不会被改写。";
}

std::string staleNotice(const std::filesystem::path &sidecar,
                        const std::vector<std::string> &dropped)
{
    return "进度文件 " + FileMessages::displayName(sidecar) + " 中" +
           ProgressFile::droppedNotice(dropped);
}

// Reads bytes into doc's checks and drops stale entries; the notice or empty.
std::string takeChecks(CKorimoDoc &doc, const std::filesystem::path &sidecar,
                       const std::string &bytes)
{
    // Parsing goes into a local list, so a failed read leaves doc's checks as the callers left
    // them, which is empty.
    std::vector<CProgressCheck> checks;
    if (Outcome read = ProgressFile::read(bytes, checks); !read)
        return withoutProgress(FileMessages::damaged(sidecar, read.problem()).message());
    // Needs doc's works to be loaded already. The checks that remain are taken over even when some
    // entries were dropped.
    const std::vector<std::string> dropped = ProgressFile::dropStaleEntries(checks, doc.m_works);
    doc.m_progressChecks = std::move(checks);
    return dropped.empty() ? std::string() : staleNotice(sidecar, dropped);
}

// Whether the file at path is a sidecar that reads without fault.
bool soundSidecarAt(const std::filesystem::path &path)
{
    const Expected<std::optional<std::string>> bytes =
        FileInput::readRegularFileIfPresent(path, ProgressFile::kSizeLimit);
    // The outer test catches a failed read, the inner one an absent file; neither counts as a
    // sound sidecar.
    if (!bytes || !*bytes)
        return false;
    std::vector<CProgressCheck> checks;
    return static_cast<bool>(ProgressFile::read(**bytes, checks));
}

} // namespace

std::string loadProgress(CKorimoDoc &doc, const std::filesystem::path &projectPath)
{
    // Clearing first means that each early return below leaves no checks from an earlier project.
    doc.m_progressChecks.clear();
    const std::filesystem::path sidecar = ProgressFile::sidecarPath(projectPath);
    const Expected<std::optional<std::string>> bytes =
        FileInput::readRegularFileIfPresent(sidecar, ProgressFile::kSizeLimit);
    if (!bytes)
        return withoutProgress(bytes.problem().message());
    // An absent sidecar is normal and gives no notice, unlike a failed read.
    if (!*bytes)
        return {};
    return takeChecks(doc, sidecar, **bytes);
}

Outcome open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, std::string &progressNotice)
{
    // A failed opening must not leave the caller with a notice from an earlier one.
    progressNotice.clear();
    Outcome opened = ProjectIo::open(doc, projectPath, libraryPath);
    if (opened)
        progressNotice = loadProgress(doc, projectPath);
    return opened;
}

Outcome readProject(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                    std::string &progressNotice)
{
    progressNotice.clear();
    Outcome read = ProjectIo::readProject(doc, projectPath);
    // As in open, the works must be in doc before the entries can be compared with them.
    if (read)
        progressNotice = loadProgress(doc, projectPath);
    return read;
}

Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output,
             ProjectIo::KnownFiles *known)
{
    const std::filesystem::path sidecar = ProgressFile::sidecarPath(projectPath);
    std::vector<ProjectIo::CompanionFile> companions;
    // With checks, the first test decides and the disk is not read. Without checks, an existing
    // sidecar is replaced by an empty list only if it parses; otherwise no companion is passed and
    // the file stays untouched.
    if (!doc.m_progressChecks.empty() || soundSidecarAt(ResolveSaveTarget(sidecar)))
        companions.push_back({sidecar, ProgressFile::write(doc.m_progressChecks)});
    return ProjectIo::save(doc, projectPath, libraryPath, output, companions, known);
}

Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, ProjectIo::KnownFiles *known)
{
    CPosixFileOutput output;
    return ProjectBundle::save(doc, projectPath, libraryPath, output, known);
}

std::string recoveryBytes(const CKorimoDoc &doc)
{
    // Empty bytes stand for no checks, and restoreProgress reads them the same way.
    return doc.m_progressChecks.empty() ? std::string() : ProgressFile::write(doc.m_progressChecks);
}

std::string restoreProgress(CKorimoDoc &doc, const std::string &bytes)
{
    doc.m_progressChecks.clear();
    if (bytes.empty())
        return {};
    // The name serves only for the notices; takeChecks parses the bytes it is given and opens no
    // file.
    return takeChecks(doc, "recovery.progress.json", bytes);
}

} // namespace ProjectBundle

} // namespace korimo

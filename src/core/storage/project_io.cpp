/*
 * Opens, creates and saves a project together with the resource library it shares with other
 * editors. Opening parses the project into doc, adds the library and, when KnownFiles is given,
 * records the library as read and, except for copies, a stamp of the project. Saving takes that
 * recorded library as the base of a three-way merge with the file on disk, stages each output as a
 * temporary file and only then renames them: project, library, companions. changedSince() compares
 * a stamp with the file later on. A save updates doc and KnownFiles only when every step has
 * succeeded.
 */
#include "core/storage/project_io.h"

#include "core/model/korimo_doc.h"
#include "core/storage/file_descriptor.h"
#include "core/storage/file_input.h"
#include "core/storage/file_messages.h"
#include "core/storage/library_file.h"
#include "core/storage/library_merge.h"
#include "core/storage/mapped_file.h"
#include "core/storage/project_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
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

// A text of 45 bytes goes as 32 into the four lanes, 8 as one word and 5 singly. Words are loaded
// in the machine's byte order, so hashes are comparable only between machines that share it.
std::uint64_t contentHash(std::string_view bytes)
{
    // This tells one version of a file from another, no adversary involved. Four
    // lanes of eight bytes, each folded through a multiply and a rotation, keep up
    // with memory; a byte-at-a-time hash cost a quarter of opening and saving a
    // large project.
    constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
    constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
    const auto round = [](std::uint64_t lane, std::uint64_t word) {
        // A multiply carries changes only towards higher bits; the rotation brings the high ones
        // down again before the next.
        return std::rotl(lane + word * kPrime2, 31) * kPrime1;
    };
    const auto load = [](const char *at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    std::array<std::uint64_t, 4> lanes = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    const char *at = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 32; left -= 32, at += 32) {
        for (std::size_t k = 0; k < 4; ++k)
            lanes[k] = round(lanes[k], load(at + 8 * k));
    }
    std::uint64_t hash = bytes.size();
    for (const std::uint64_t lane : lanes)
        hash = round(hash, lane);
    for (; left >= 8; left -= 8, at += 8)
        hash = round(hash, load(at));
    // The cast keeps bytes from 0x80 up, common in GBK text, from being sign-extended where char
    // is signed.
    for (; left > 0; --left, ++at)
        hash = round(hash, static_cast<unsigned char>(*at));
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    return hash;
}

void statInto(const std::filesystem::path &path, FileStamp &stamp)
{
    struct stat info = {};
    if (::stat(path.c_str(), &info) != 0)
        return;
    stamp.exists = true;
    stamp.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// The exclusive lock on "<library>.lock" for one merge-and-write of the library.
class CLibraryLock
{
public:
    // Waits until the lock is held or problem() has a text, which the caller must check before
    // going on. The lock sits on a file of its own because a save renames a new file over the
    // library, and a lock on the old one would no longer keep out those who open the new.
    explicit CLibraryLock(const std::filesystem::path &library)
    {
        const std::filesystem::path path = library.string() + ".lock";
        m_nFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_nFd < 0) {
            m_strProblem = FileMessages::cannotOpen(path, FileMessages::systemErrorText(errno));
            return;
        }
        while (::flock(m_nFd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_strProblem = FileMessages::cannotOpen(path, FileMessages::systemErrorText(errno));
                break;
            }
        }
    }
    CLibraryLock(const CLibraryLock &) = delete;
    CLibraryLock &operator=(const CLibraryLock &) = delete;
    ~CLibraryLock()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    const std::string &problem() const { return m_strProblem; }

private:
    int m_nFd = -1;
    std::string m_strProblem;
};

} // namespace

FileStamp stampOfBytes(std::string_view bytes, const std::filesystem::path &path)
{
    FileStamp stamp;
    statInto(path, stamp);
    // Set even when stat fails: the bytes prove that there was a file.
    stamp.exists = true;
    stamp.size = bytes.size();
    stamp.hash = contentHash(bytes);
    return stamp;
}

FileStamp stampOf(const std::filesystem::path &path)
{
    const Expected<std::string> bytes = FileInput::readRegularFile(path);
    if (!bytes)
        return {};
    return stampOfBytes(*bytes, path);
}

// Goes from cheap checks to dear ones: existence, size, time, and last the content. A file merely
// touched has a new time but equal size and hash, and counts as unchanged.
bool changedSince(const std::filesystem::path &path, const FileStamp &stamp)
{
    FileStamp now;
    statInto(path, now);
    if (now.exists != stamp.exists)
        return true;
    if (!now.exists)
        return false;
    struct stat info = {};
    if (::stat(path.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_size) != stamp.size)
        return true;
    if (now.modifiedNs == stamp.modifiedNs)
        return false;
    const FileStamp read = stampOf(path);
    return read.size != stamp.size || read.hash != stamp.hash;
}

Expected<ResourceList> readLibrary(const std::filesystem::path &libraryPath)
{
    const Expected<std::optional<std::string>> bytes =
        FileInput::readRegularFileIfPresent(libraryPath);
    if (!bytes)
        return bytes.problem();
    ResourceList library;
    // A missing library file is an empty library, as before the first save, and no failure.
    if (!bytes->has_value())
        return library;
    if (Outcome read = LibraryFile::read(**bytes, library); !read)
        return FileMessages::damaged(libraryPath, read.problem());
    return library;
}

Expected<std::string> readProjectFile(const std::filesystem::path &projectPath)
{
    return FileInput::readRegularFile(projectPath);
}

namespace {

// Whether known remembers the project file (the editor's check for changes made
// elsewhere) or only the library (a copy, whose process ends after the save).
enum class ProjectStamp { Kept, Skipped };

// Open of the bytes of a project file, which parse reads into doc.
template <typename Parse>
Outcome openParsed(CKorimoDoc &doc, std::string_view bytes,
                   const std::filesystem::path &projectPath,
                   const std::filesystem::path &libraryPath, KnownFiles *known, Parse parse,
                   ProjectStamp stamp = ProjectStamp::Kept)
{
    // Parsing appends to doc's lists, so it has to start from an empty doc.
    doc.DeleteContents();
    doc.SetModifiedFlag(true);
    // An empty file skips parse altogether, which openForCopy() has to notice by its own flag.
    if (!bytes.empty()) {
        if (Outcome read = parse(bytes, doc); !read) {
            emptyAfterFailure(doc, libraryPath);
            return FileMessages::damaged(projectPath, read.problem());
        }
    }
    // Read for an empty project file as well, or its first save would write an
    // empty library over the shared one.
    Expected<ResourceList> library = readLibrary(libraryPath);
    // An unreadable library fails the open, and the project just read is dropped; known keeps its
    // former contents.
    if (!library) {
        doc.DeleteContents();
        doc.SetModifiedFlag(false);
        return library.problem();
    }
    doc.m_resourceLib = std::move(*library);
    doc.SetModifiedFlag(false);
    if (known) {
        // Skipping the stamp spares a copy the hashing of the whole project; known->project is
        // then left as it was.
        if (stamp == ProjectStamp::Kept)
            known->project = stampOfBytes(bytes, projectPath);
        known->library = doc.m_resourceLib;
        known->keptFromDisk.clear();
    }
    return Outcome::done();
}

// The open of a mapped file, failing when the file changed while it was read.
template <typename Parse>
Outcome openMapped(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                   const std::filesystem::path &libraryPath, KnownFiles *known, Parse parse,
                   ProjectStamp stamp = ProjectStamp::Kept)
{
    const Expected<CMappedFile> file = CMappedFile::open(projectPath);
    if (!file)
        return file.problem();
    Outcome opened = openParsed(doc, file->bytes(), projectPath, libraryPath, known, parse, stamp);
    // Asked whether or not parsing succeeded, since zeros in place of lost pages can look like a
    // damaged file and the user should hear of the change instead.
    if (!file->intact()) {
        // What was read may mix two versions of the file: none of it is kept.
        emptyAfterFailure(doc, libraryPath);
        // openParsed() may have recorded a stamp of the mixed bytes, so it is dropped; the base
        // becomes the library that doc holds now.
        if (known) {
            known->project.reset();
            known->library = doc.m_resourceLib;
            known->keptFromDisk.clear();
        }
        return file->changedProblem();
    }
    return opened;
}

} // namespace

Outcome open(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, KnownFiles *known)
{
    return openMapped(doc, projectPath, libraryPath, known, ProjectFile::read);
}

Outcome openBytes(CKorimoDoc &doc, std::string_view bytes, const std::filesystem::path &projectPath,
                  const std::filesystem::path &libraryPath, KnownFiles *known)
{
    return openParsed(doc, bytes, projectPath, libraryPath, known, ProjectFile::read);
}

// Parses and encodes again in one pass for a following saveCopy(): projectBytes takes the new
// file's bytes, while doc gets the particulars and the library but none of the works.
Outcome openForCopy(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                    const std::filesystem::path &libraryPath, KnownFiles *known,
                    Expected<std::string> &projectBytes)
{
    bool parsed = false;
    const auto parse = [&projectBytes, &parsed](std::string_view bytes, CKorimoDoc &into) {
        ProjectFile::Rewritten rewritten = ProjectFile::rewrite(bytes, into);
        parsed = true;
        // written may be a refusal although read succeeded; the open then succeeds, and saveCopy()
        // reports the refusal when given these bytes.
        projectBytes = std::move(rewritten.written);
        return std::move(rewritten.read);
    };
    Outcome opened = openMapped(doc, projectPath, libraryPath, known, parse, ProjectStamp::Skipped);
    // An empty file is an empty project, and its copy that project's file.
    if (opened && !parsed)
        projectBytes = ProjectFile::write(doc);
    return opened;
}

Outcome readProject(CKorimoDoc &doc, const std::filesystem::path &projectPath)
{
    const Expected<CMappedFile> file = CMappedFile::open(projectPath);
    if (!file)
        return file.problem();
    const std::string_view bytes = file->bytes();
    doc.DeleteContents();
    Outcome read = bytes.empty() ? Outcome::done() : ProjectFile::read(bytes, doc);
    if (read && !file->intact()) {
        doc.DeleteContents();
        return file->changedProblem();
    }
    if (!read) {
        doc.DeleteContents();
        return FileMessages::damaged(projectPath, read.problem());
    }
    doc.SetModifiedFlag(false);
    return read;
}

Outcome newProject(CKorimoDoc &doc, const std::filesystem::path &libraryPath, KnownFiles *known)
{
    doc.DeleteContents();
    doc.SetModifiedFlag(false);
    // Cleared before the library is read, so that the early return leaves no stamp or base of the
    // former project.
    if (known) {
        known->project.reset();
        // An unreadable library leaves no base: the next save merges nothing in.
        known->library.reset();
        known->keptFromDisk.clear();
    }
    Expected<ResourceList> library = readLibrary(libraryPath);
    if (!library)
        return library.problem();
    doc.m_resourceLib = std::move(*library);
    if (known)
        known->library = doc.m_resourceLib;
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
    // Set aside while doc is emptied and then put back, so the library outlives the refused
    // project without being read again.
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

namespace {

// save with the project's bytes made by encode(), called before anything touches
// the disk, so that a text that cannot be stored leaves no trace.
template <typename Encode>
Outcome saveEncoded(CKorimoDoc &doc, const std::filesystem::path &projectPath,
                    const std::filesystem::path &libraryPath, CFileOutput &output,
                    std::span<const CompanionFile> companions, KnownFiles *known, Encode encode,
                    ProjectStamp stamp = ProjectStamp::Kept)
{
    const std::filesystem::path libraryTarget = ResolveSaveTarget(libraryPath);
    const std::filesystem::path projectTarget = ResolveSaveTarget(projectPath);
    if (SameFile(projectTarget, libraryTarget))
        return Problem("不能把网络图保存为资源库文件 " + FileMessages::displayName(libraryTarget) +
                       ", 也不能把资源库保存为网络图: 请换一个文件名");

    // Held by reference, so the bytes are not copied; what encode() returns must live until this
    // function ends, as the stamp is made from it last.
    const Expected<std::string> &projectBytes = encode();
    if (!projectBytes)
        return projectBytes.problem();
    // A trial encoding whose bytes are dropped: it refuses an entry of doc's own list before a
    // folder, lock or temporary file is made. The merged list is encoded separately further down.
    if (const Expected<std::string> encoded = LibraryFile::write(doc.m_resourceLib); !encoded)
        return encoded.problem();

    if (const std::filesystem::path folder = libraryTarget.parent_path(); !folder.empty()) {
        // The per-user data folder may not exist before the first save.
        std::error_code error;
        // An existing folder is no error here. It has to be there before the lock, whose file lies
        // beside the library.
        std::filesystem::create_directories(folder, error);
        if (error)
            return Problem(FileMessages::cannotCreateFolder(
                folder, FileMessages::systemErrorText(error.value())));
    }
    // Every target is checked before anything is written or renamed.
    if (Outcome usable = CheckSaveTarget(projectTarget); !usable)
        return usable;
    if (Outcome usable = CheckSaveTarget(libraryTarget); !usable)
        return usable;

    // From here to the rename, no other editor merges into the library.
    std::optional<CLibraryLock> lock;
    ResourceList library = doc.m_resourceLib;
    std::vector<std::string> keptFromDisk;
    // Without a base there is nothing to tell changes by: no lock is taken and doc's list replaces
    // the file's.
    if (known && known->library) {
        lock.emplace(libraryTarget);
        if (!lock->problem().empty())
            return Problem(lock->problem());
        // Read under the lock: an earlier read could miss what another editor saves before the
        // rename, and this save would undo it.
        const Expected<ResourceList> onDisk = readLibrary(libraryTarget);
        if (!onDisk)
            return onDisk.problem();
        // With base A=1, B=2, mine A=5, B=2 and disk A=1, B=7 the result is A=5, B=7. Had the disk
        // A=6 instead, that would stay and A would be listed in keptFromDisk.
        LibraryMergeResult merged = MergeLibraries(*known->library, doc.m_resourceLib, *onDisk);
        library = std::move(merged.merged);
        keptFromDisk = std::move(merged.keptFromDisk);
    }
    // An entry of the file may be one that cannot be stored again.
    const Expected<std::string> libraryBytes = LibraryFile::write(library);
    if (!libraryBytes)
        return libraryBytes.problem();

    RemoveStaleTemporaries(projectTarget.parent_path());
    // Compares the folders so that a shared one is cleared once. A bare file name has an empty
    // parent path, for which "." stands in.
    if (!SameFile(projectTarget.parent_path().empty() ? "." : projectTarget.parent_path(),
                  libraryTarget.parent_path().empty() ? "." : libraryTarget.parent_path()))
        RemoveStaleTemporaries(libraryTarget.parent_path());

    // Up to the first replace() a failure leaves the targets untouched and has only the staged
    // files to remove.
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
    // The project is the user's work: it goes first, and a library that then
    // cannot follow brings the previous project back.
    std::error_code error;
    // Must be asked before the rename, after which the target exists either way; undoing needs to
    // tell a new project from a replaced one.
    const bool projectExisted = std::filesystem::exists(projectTarget, error);
    std::filesystem::path previousProject;
    const bool keptPrevious = output.keepPrevious(projectTarget, previousProject);
    if (Outcome replaced = output.replace(stagedProject, projectTarget); !replaced) {
        output.remove(stagedLibrary);
        output.remove(stagedProject);
        removeStagedCompanions(0);
        if (keptPrevious)
            output.remove(previousProject);
        return replaced;
    }
    if (Outcome replaced = output.replace(stagedLibrary, libraryTarget); !replaced) {
        output.remove(stagedLibrary);
        removeStagedCompanions(0);
        // Three cases: a kept previous project is put back; a project that is new is removed; one
        // that existed but could not be kept leaves the new version in place, since removing it
        // would leave none.
        if (keptPrevious) {
            if (!output.replace(previousProject, projectTarget))
                output.remove(previousProject);
        } else if (!projectExisted) {
            output.remove(projectTarget);
        }
        return replaced;
    }
    if (keptPrevious)
        output.remove(previousProject);
    // The library and the project are saved; a companion that cannot follow fails
    // the save all the same, so the user tries again.
    for (std::size_t i = 0; i < stagedCompanions.size(); ++i) {
        if (Outcome replaced = output.replace(stagedCompanions[i], companionTargets[i]);
            !replaced) {
            // doc and known stay as before. A repeated save finds its own library changes on disk,
            // and the merge takes them as the same change on both sides.
            removeStagedCompanions(i);
            return replaced;
        }
    }
    // doc takes over the merged list, so entries from other editors appear in it and it equals the
    // new base.
    doc.m_resourceLib = std::move(library);
    doc.SetModifiedFlag(false);
    if (known) {
        // Made from the bytes just written and the time after the rename, so changedSince() does
        // not take this save for a foreign one.
        if (stamp == ProjectStamp::Kept)
            known->project = stampOfBytes(*projectBytes, projectTarget);
        known->library = doc.m_resourceLib;
        known->keptFromDisk = std::move(keptFromDisk);
    }
    return Outcome::done();
}

} // namespace

Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output,
             std::span<const CompanionFile> companions, KnownFiles *known)
{
    // Lives here so that the reference returned by the lambda stays valid throughout
    // saveEncoded().
    Expected<std::string> projectBytes = std::string();
    return saveEncoded(doc, projectPath, libraryPath, output, companions, known,
                       [&]() -> const Expected<std::string> & {
                           projectBytes = ProjectFile::write(doc);
                           return projectBytes;
                       });
}

// Takes the project as finished bytes, so doc supplies only the library and need not hold the
// works; a refusal held in projectBytes is returned before the disk is written to.
Outcome saveCopy(CKorimoDoc &doc, const Expected<std::string> &projectBytes,
                 const std::filesystem::path &projectPath, const std::filesystem::path &libraryPath,
                 KnownFiles *known)
{
    CPosixFileOutput output;
    return saveEncoded(
        doc, projectPath, libraryPath, output, {}, known,
        [&]() -> const Expected<std::string> & { return projectBytes; }, ProjectStamp::Skipped);
}

Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, CFileOutput &output, KnownFiles *known)
{
    return save(doc, projectPath, libraryPath, output, {}, known);
}

Outcome save(CKorimoDoc &doc, const std::filesystem::path &projectPath,
             const std::filesystem::path &libraryPath, KnownFiles *known)
{
    CPosixFileOutput output;
    return save(doc, projectPath, libraryPath, output, {}, known);
}

} // namespace ProjectIo

} // namespace korimo

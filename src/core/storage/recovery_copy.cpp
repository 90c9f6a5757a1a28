#include "core/storage/recovery_copy.h"

#include "core/model/korimo_doc.h"
#include "core/storage/file_input.h"
#include "core/storage/file_messages.h"
#include "core/storage/library_file.h"
#include "core/storage/library_location.h"
#include "core/storage/project_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <vector>

namespace korimo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSideHeader = "Korimo recovery copy 1\n";
// The side file holds a path and two short lines; anything much bigger is not one.
constexpr std::size_t kSideFileLimit = 64 * 1024;

struct SideRecord
{
    char generation = 0;
    std::string originalPath;
};

std::string sideText(char generation, std::string_view originalPath)
{
    std::string text(kSideHeader);
    text += generation;
    text += '\n';
    text += originalPath;
    // The closing line feed marks the record complete; the path may hold any byte.
    text += '\n';
    return text;
}

std::optional<SideRecord> parseSide(std::string_view text)
{
    if (!text.starts_with(kSideHeader))
        return std::nullopt;
    text.remove_prefix(kSideHeader.size());
    if (text.size() < 3 || (text[0] != 'a' && text[0] != 'b') || text[1] != '\n' ||
        text.back() != '\n')
        return std::nullopt;
    SideRecord record;
    record.generation = text[0];
    record.originalPath = std::string(text.substr(2, text.size() - 3));
    return record;
}

// The side file of a slot that holds a copy.
Expected<SideRecord> readSide(const fs::path &sideFile)
{
    const Expected<std::string> bytes = FileInput::readOwnRegularFile(sideFile, kSideFileLimit);
    if (!bytes)
        return bytes.problem();
    std::optional<SideRecord> side = parseSide(*bytes);
    if (!side)
        return FileMessages::damaged(sideFile, Problem("恢复记录不完整"));
    return std::move(*side);
}

std::string unsafeFolder(const fs::path &folder, std::string_view why)
{
    return "恢复副本文件夹 " + folder.string() + " 不安全: " + std::string(why);
}

Outcome makePrivateFolder(const fs::path &folder)
{
    std::error_code error;
    if (const fs::path parent = folder.parent_path(); !parent.empty()) {
        fs::create_directories(parent, error);
        if (error)
            return Problem(FileMessages::cannotCreateFolder(
                parent, FileMessages::systemErrorText(error.value())));
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Problem(
            FileMessages::cannotCreateFolder(folder, FileMessages::systemErrorText(errno)));
    // A folder someone else can write to, or a link to one, would let them plant
    // a copy that a later save writes over a file of their choosing.
    struct stat info = {};
    if (::lstat(folder.c_str(), &info) != 0)
        return Problem(
            FileMessages::cannotCreateFolder(folder, FileMessages::systemErrorText(errno)));
    if (S_ISLNK(info.st_mode))
        return Problem(unsafeFolder(folder, "它是一个符号链接"));
    if (!S_ISDIR(info.st_mode))
        return Problem(
            FileMessages::cannotCreateFolder(folder, FileMessages::systemErrorText(ENOTDIR)));
    if (info.st_uid != ::geteuid())
        return Problem(unsafeFolder(folder, "它属于其他用户"));
    if ((info.st_mode & 077) != 0)
        return Problem(unsafeFolder(folder, "其他用户可以访问它(权限应为 0700)"));
    return Outcome::done();
}

fs::path slotPath(const fs::path &folder, int slot, std::string_view suffix)
{
    return folder / ("slot-" + std::to_string(slot) + std::string(suffix));
}

// The open lock file of the slot when its lock could be taken, else none with errno.
CFileDescriptor tryLockSlot(const fs::path &folder, int slot)
{
    const fs::path lockPath = slotPath(folder, slot, ".lock");
    CFileDescriptor fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        return fd;
    // A planted lock file (another user's, or not a plain file) is never used.
    struct stat info
    {
    };
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        errno = EPERM;
        return CFileDescriptor(); // closing keeps errno
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return CFileDescriptor(); // closing keeps errno
    return fd;
}

// Every value of a project but its works.
void copyAllButWorks(const CKorimoDoc &from, CKorimoDoc &to)
{
    to.m_strProducer = from.m_strProducer;
    to.m_strProject = from.m_strProject;
    to.m_dtStart = from.m_dtStart;
    to.m_strPassword = from.m_strPassword;
    to.m_strDrafter = from.m_strDrafter;
    to.m_nReserved = from.m_nReserved;
    to.m_nTotalDuration = from.m_nTotalDuration;
    to.m_nDateInterval = from.m_nDateInterval;
    to.m_bWeekRest = from.m_bWeekRest;
    to.m_restDays = from.m_restDays;
    to.KeepTitleTextsOf(from);
    to.m_resourceLib = from.m_resourceLib;
    to.m_bFloatsKnown = from.m_bFloatsKnown;
    to.m_progressChecks = from.m_progressChecks;
    to.SetModifiedFlag(from.IsModified());
}

} // namespace

// A work's numbers as they are, and the lengths of its texts in the text buffer.
struct CRecoverySnapshot::FrozenWork
{
    std::uint32_t m_nNameBytes;
    std::uint32_t m_nPredecessorBytes;
    std::uint32_t m_nFinalPredBytes;
    std::int32_t m_bLoopMark;
    std::int32_t m_nDuration;
    std::int32_t m_nDelay;
    std::int32_t m_bDone;
    std::int32_t m_nEarlyStart;
    std::int32_t m_nLateFinish;
    std::int32_t m_nLateStart;
    std::int32_t m_nEarlyFinish;
    std::int32_t m_nStartNode;
    std::int32_t m_nEndNode;
    std::int32_t m_nReserved1;
    std::int32_t m_nStartRow;
    std::int32_t m_nReserved2;
    std::int32_t m_nRow;
    std::int32_t m_nReserved3;
    std::int32_t m_bCritical;
    std::int32_t m_nRowSpan;
    std::int32_t m_nTotalFloat;
    std::int32_t m_nFreeFloat;
};

// One piece of memory for a snapshot's works. A large one is taken from the system in
// huge pages where it allows them: a snapshot fills all of it at once, and at a
// million works the faults of small pages would be most of the time it takes. A small
// one comes from the heap, which mostly has the room already.
class CRecoverySnapshot::CBlock
{
public:
    explicit CBlock(std::size_t bytes) : m_nBytes(std::max<std::size_t>(bytes, 1))
    {
        if (m_nBytes < kHugeBlockBytes) {
            m_pHeap = std::make_unique_for_overwrite<std::byte[]>(m_nBytes);
            m_pBytes = m_pHeap.get();
            return;
        }
        void *memory =
            ::mmap(nullptr, m_nBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        // Only advice: without huge pages the block is filled page by page.
        ::madvise(memory, m_nBytes, MADV_HUGEPAGE);
        m_pBytes = static_cast<std::byte *>(memory);
    }
    CBlock(const CBlock &) = delete;
    CBlock &operator=(const CBlock &) = delete;
    ~CBlock()
    {
        if (!m_pHeap)
            ::munmap(m_pBytes, m_nBytes);
    }

    std::byte *data() const { return m_pBytes; }

private:
    static constexpr std::size_t kHugeBlockBytes = std::size_t{32} << 20;
    std::size_t m_nBytes;
    std::unique_ptr<std::byte[]> m_pHeap;
    std::byte *m_pBytes = nullptr;
};

CRecoverySnapshot::CRecoverySnapshot(const CKorimoDoc &doc)
    : m_pProject(std::make_unique<CKorimoDoc>()), m_nWorks(doc.m_works.size())
{
    copyAllButWorks(doc, *m_pProject);

    std::size_t textBytes = 0;
    for (const CGongZuo &work : doc.m_works)
        textBytes +=
            work.m_strName.size() + work.m_strPredecessors.size() + work.m_strFinalPred.size();
    m_pWorks = std::make_unique<CBlock>(m_nWorks * sizeof(FrozenWork) + textBytes);
    std::byte *frozen = m_pWorks->data();
    char *texts = reinterpret_cast<char *>(frozen + m_nWorks * sizeof(FrozenWork));
    const auto put = [&texts](const std::string &text) {
        std::memcpy(texts, text.data(), text.size());
        texts += text.size();
        return static_cast<std::uint32_t>(text.size());
    };
    for (std::size_t i = 0; i < m_nWorks; ++i) {
        const CGongZuo &work = doc.m_works[i];
        ::new (frozen + i * sizeof(FrozenWork))
            FrozenWork{.m_nNameBytes = put(work.m_strName),
                       .m_nPredecessorBytes = put(work.m_strPredecessors),
                       .m_nFinalPredBytes = put(work.m_strFinalPred),
                       .m_bLoopMark = work.m_bLoopMark,
                       .m_nDuration = work.m_nDuration,
                       .m_nDelay = work.m_nDelay,
                       .m_bDone = work.m_bDone,
                       .m_nEarlyStart = work.m_nEarlyStart,
                       .m_nLateFinish = work.m_nLateFinish,
                       .m_nLateStart = work.m_nLateStart,
                       .m_nEarlyFinish = work.m_nEarlyFinish,
                       .m_nStartNode = work.m_nStartNode,
                       .m_nEndNode = work.m_nEndNode,
                       .m_nReserved1 = work.m_nReserved1,
                       .m_nStartRow = work.m_nStartRow,
                       .m_nReserved2 = work.m_nReserved2,
                       .m_nRow = work.m_nRow,
                       .m_nReserved3 = work.m_nReserved3,
                       .m_bCritical = work.m_bCritical,
                       .m_nRowSpan = work.m_nRowSpan,
                       .m_nTotalFloat = work.m_nTotalFloat,
                       .m_nFreeFloat = work.m_nFreeFloat};
        if (!work.m_resources.empty())
            m_resources.emplace_back(i, work.m_resources);
    }
}

CRecoverySnapshot::CRecoverySnapshot(CRecoverySnapshot &&) noexcept = default;
CRecoverySnapshot &CRecoverySnapshot::operator=(CRecoverySnapshot &&) noexcept = default;
CRecoverySnapshot::~CRecoverySnapshot() = default;

CKorimoDoc CRecoverySnapshot::document() const
{
    CKorimoDoc doc;
    copyAllButWorks(*m_pProject, doc);

    const auto *frozenWorks = std::launder(reinterpret_cast<const FrozenWork *>(m_pWorks->data()));
    const char *texts =
        reinterpret_cast<const char *>(m_pWorks->data() + m_nWorks * sizeof(FrozenWork));
    const auto take = [&texts](std::uint32_t bytes) {
        std::string text(texts, bytes);
        texts += bytes;
        return text;
    };
    auto resources = m_resources.begin();
    for (std::size_t i = 0; i < m_nWorks; ++i) {
        const FrozenWork &frozen = frozenWorks[i];
        CGongZuo &work = doc.m_works.append();
        work.m_strName = take(frozen.m_nNameBytes);
        work.m_strPredecessors = take(frozen.m_nPredecessorBytes);
        work.m_strFinalPred = take(frozen.m_nFinalPredBytes);
        work.m_bLoopMark = frozen.m_bLoopMark;
        work.m_nDuration = frozen.m_nDuration;
        work.m_nDelay = frozen.m_nDelay;
        work.m_bDone = frozen.m_bDone;
        work.m_nEarlyStart = frozen.m_nEarlyStart;
        work.m_nLateFinish = frozen.m_nLateFinish;
        work.m_nLateStart = frozen.m_nLateStart;
        work.m_nEarlyFinish = frozen.m_nEarlyFinish;
        work.m_nStartNode = frozen.m_nStartNode;
        work.m_nEndNode = frozen.m_nEndNode;
        work.m_nReserved1 = frozen.m_nReserved1;
        work.m_nStartRow = frozen.m_nStartRow;
        work.m_nReserved2 = frozen.m_nReserved2;
        work.m_nRow = frozen.m_nRow;
        work.m_nReserved3 = frozen.m_nReserved3;
        work.m_bCritical = frozen.m_bCritical;
        work.m_nRowSpan = frozen.m_nRowSpan;
        work.m_nTotalFloat = frozen.m_nTotalFloat;
        work.m_nFreeFloat = frozen.m_nFreeFloat;
        if (resources != m_resources.end() && resources->first == i)
            work.m_resources = (resources++)->second;
    }
    return doc;
}

fs::path CRecoveryCopy::chooseFolder(const FolderInputs &inputs)
{
    if (inputs.overridePath)
        return *inputs.overridePath;
    // A relative XDG_DATA_HOME is invalid by the base directory rules and ignored.
    if (inputs.xdgDataHome && fs::path(*inputs.xdgDataHome).is_absolute())
        return fs::path(*inputs.xdgDataHome) / "korimo" / "recovery";
    if (inputs.home)
        return fs::path(*inputs.home) / ".local" / "share" / "korimo" / "recovery";
    return {};
}

CRecoveryCopy::FolderInputs CRecoveryCopy::folderInputsFromEnvironment()
{
    // The same data folder the library falls back to, found the same way.
    const LibraryLocation::Inputs library = LibraryLocation::fromEnvironment();
    FolderInputs inputs;
    inputs.overridePath = FileInput::environment("KORIMO_RECOVERY_DIR");
    inputs.xdgDataHome = library.xdgDataHome;
    inputs.home = library.home;
    return inputs;
}

fs::path CRecoveryCopy::defaultFolder()
{
    return chooseFolder(folderInputsFromEnvironment());
}

Expected<std::unique_ptr<CRecoveryCopy>> CRecoveryCopy::claim(const fs::path &folder)
{
    if (folder.empty())
        return Problem("没有存放恢复副本的文件夹: 未设置 HOME");
    if (Outcome made = makePrivateFolder(folder); !made)
        return made.problem();
    // What writes killed half-way left behind.
    RemoveStaleTemporaries(folder);

    std::unique_ptr<CRecoveryCopy> copy;
    int lastError = 0;
    const auto take = [&](int slot) {
        CFileDescriptor lock = tryLockSlot(folder, slot);
        if (!lock.isOpen()) {
            lastError = errno;
            return false;
        }
        copy.reset(new CRecoveryCopy(folder, slot, std::move(lock)));
        return true;
    };
    // A copy left by an editor that ended without removing it is offered first.
    std::error_code error;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (fs::exists(slotPath(folder, slot, ".copy"), error) && take(slot))
            return copy;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (take(slot))
            return copy;
    }
    if (lastError == EWOULDBLOCK)
        return Problem("文件夹 " + folder.string() +
                       " 中的恢复副本位置都已被其他正在运行的 Korimo 占用");
    return Problem(FileMessages::cannotOpen(slotPath(folder, 0, ".lock"),
                                            FileMessages::systemErrorText(lastError)));
}

CRecoveryCopy::CRecoveryCopy(fs::path folder, int slot, CFileDescriptor lock)
    : m_folder(std::move(folder)), m_nSlot(slot), m_lock(std::move(lock))
{
}

// Closing the lock file releases the slot. The file itself stays: unlinking it could
// let another editor lock a file that a third one has just opened by the same name.
CRecoveryCopy::~CRecoveryCopy() = default;

fs::path CRecoveryCopy::sideFile() const
{
    return slotPath(m_folder, m_nSlot, ".copy");
}

fs::path CRecoveryCopy::projectFile(char generation) const
{
    return slotPath(m_folder, m_nSlot, std::string(".project-") + generation + ".dat");
}

fs::path CRecoveryCopy::libraryFile(char generation) const
{
    return slotPath(m_folder, m_nSlot, std::string(".library-") + generation + ".dat");
}

std::optional<std::int64_t> CRecoveryCopy::copyTime() const
{
    struct stat info
    {
    };
    if (::lstat(sideFile().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

fs::path CRecoveryCopy::progressFile(char generation) const
{
    return slotPath(m_folder, m_nSlot, std::string(".progress-") + generation + ".json");
}

bool CRecoveryCopy::exists() const
{
    std::error_code error;
    return fs::exists(sideFile(), error);
}

Outcome CRecoveryCopy::write(const CKorimoDoc &doc, std::string_view originalPath,
                             CFileOutput &output, std::string_view progressBytes)
{
    Expected<std::string> libraryBytes = LibraryFile::write(doc.m_resourceLib);
    if (!libraryBytes)
        return libraryBytes.problem();
    Expected<std::string> projectBytes = ProjectFile::write(doc);
    if (!projectBytes)
        return projectBytes.problem();

    // The generation the side file names now is left alone until the new one is
    // complete and named instead.
    std::optional<SideRecord> current;
    if (const Expected<std::string> side =
            FileInput::readOwnRegularFile(sideFile(), kSideFileLimit))
        current = parseSide(*side);
    const char next = current && current->generation == 'a' ? 'b' : 'a';
    const char previous = next == 'a' ? 'b' : 'a';

    // The progress file of the generation being filled is written only when there is
    // progress; one left there by an earlier copy must not come back with this one.
    std::vector<fs::path> targets = {projectFile(next), libraryFile(next)};
    std::vector<std::string> contents = {std::move(*projectBytes), std::move(*libraryBytes)};
    if (progressBytes.empty()) {
        output.remove(progressFile(next));
    } else {
        targets.push_back(progressFile(next));
        contents.emplace_back(progressBytes);
    }
    targets.push_back(sideFile());
    contents.push_back(sideText(next, originalPath));
    std::vector<fs::path> staged;
    const auto discardStaged = [&](std::size_t from) {
        for (std::size_t i = from; i < staged.size(); ++i)
            output.remove(staged[i]);
    };
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Expected<fs::path> temp = StageFile(output, targets[i], contents[i]);
        if (!temp) {
            discardStaged(0);
            return temp.problem();
        }
        staged.push_back(std::move(*temp));
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (Outcome replaced = output.replace(staged[i], targets[i]); !replaced) {
            discardStaged(i);
            // The new generation's files in place so far are named by no side file.
            for (std::size_t j = 0; j < i; ++j)
                output.remove(targets[j]);
            return replaced;
        }
    }
    output.remove(projectFile(previous));
    output.remove(libraryFile(previous));
    output.remove(progressFile(previous));
    return Outcome::done();
}

Outcome CRecoveryCopy::write(const CKorimoDoc &doc, std::string_view originalPath,
                             std::string_view progressBytes)
{
    CPosixFileOutput output{CPosixFileOutput::OwnerOnly{}};
    return write(doc, originalPath, output, progressBytes);
}

Expected<std::string> CRecoveryCopy::progressBytes() const
{
    const Expected<SideRecord> side = readSide(sideFile());
    if (!side)
        return side.problem();
    // A copy written before progress was kept has no such file.
    Expected<std::optional<std::string>> bytes =
        FileInput::readRegularFileIfPresent(progressFile(side->generation));
    if (!bytes)
        return bytes.problem();
    return std::move(*bytes).value_or(std::string());
}

Expected<std::string> CRecoveryCopy::restore(CKorimoDoc &doc) const
{
    const Expected<SideRecord> side = readSide(sideFile());
    if (!side)
        return side.problem();

    const Expected<std::string> projectBytes =
        FileInput::readOwnRegularFile(projectFile(side->generation));
    if (!projectBytes)
        return projectBytes.problem();
    if (projectBytes->empty())
        return FileMessages::damaged(projectFile(side->generation), Problem("文件是空的"));
    const Expected<std::string> libraryBytes =
        FileInput::readOwnRegularFile(libraryFile(side->generation));
    if (!libraryBytes)
        return libraryBytes.problem();

    // Read into a scratch document first, so that a damaged copy leaves the
    // project on screen untouched.
    CKorimoDoc scratch;
    scratch.DeleteContents();
    if (Outcome read = ProjectFile::read(*projectBytes, scratch); !read)
        return FileMessages::damaged(projectFile(side->generation), read.problem());
    ResourceList library;
    if (Outcome read = LibraryFile::read(*libraryBytes, library); !read)
        return FileMessages::damaged(libraryFile(side->generation), read.problem());

    doc.DeleteContents();
    if (Outcome read = ProjectFile::read(*projectBytes, doc); !read)
        return read.problem();
    doc.m_resourceLib = std::move(library);
    doc.SetModifiedFlag(true);
    return side->originalPath;
}

std::optional<std::string> CRecoveryCopy::originalPath() const
{
    const Expected<std::string> sideBytes =
        FileInput::readOwnRegularFile(sideFile(), kSideFileLimit);
    if (!sideBytes)
        return std::nullopt;
    const std::optional<SideRecord> side = parseSide(*sideBytes);
    if (!side)
        return std::nullopt;
    return side->originalPath;
}

void CRecoveryCopy::remove()
{
    // The side file goes first: without it the other files are no copy at all.
    std::error_code error;
    fs::remove(sideFile(), error);
    for (const char generation : {'a', 'b'}) {
        fs::remove(projectFile(generation), error);
        fs::remove(libraryFile(generation), error);
        fs::remove(progressFile(generation), error);
    }
}

} // namespace korimo

/*
 * Maps a regular file read-only, or reads it into a string when it cannot be mapped or guarded,
 * and offers the bytes as one view. Mappings share a table of guarded ranges and one SIGBUS
 * handler: open() enters its range, the handler finds a fault address there and puts zeros in
 * place, and release() takes the range out. Callers read the bytes first and ask intact()
 * afterwards, since pages lost on the way show only then. The descriptor stays open with the
 * mapping so that intact() can compare size and time with those of the open.
 */
#include "core/storage/mapped_file.h"

#include "core/storage/file_input.h"
#include "core/storage/file_messages.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

namespace korimo {

namespace {

// The mapped ranges a bus error may hit, for the signal handler: it may take no
// lock, so each slot is claimed and published through atomics alone.
struct GuardedRange
{
    std::atomic<bool> claimed{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0}; // 0 while the slot is not in use
    std::atomic<bool> vanished{false};
};

constexpr std::size_t kGuardSlots = 32;
std::array<GuardedRange, kGuardSlots> g_guards;
struct sigaction g_previousBusAction = {};
std::uintptr_t g_nPageSize = 4096;
std::once_flag g_installOnce;
bool g_bInstalled = false;

// Returning after the page was replaced makes the interrupted read run again, and it then finds
// zeros. A fault outside the guarded ranges goes to the action that was installed before.
void onBusError(int signal, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardedRange &guard : g_guards) {
        const std::uintptr_t end = guard.end.load(std::memory_order_acquire);
        // end is loaded first because guard() stores it last: seeing it non-zero means that begin
        // is there too. The range is half open.
        if (end == 0 || address >= end || address < guard.begin.load(std::memory_order_acquire))
            continue;
        // The page went with the file's end: zeros take its place, and the reader
        // learns of it from intact().
        void *const page = reinterpret_cast<void *>(address & ~(g_nPageSize - 1));
        // With 4096-byte pages the mask clears the low 12 bits, 0x12345 giving page 0x12000.
        // MAP_FIXED swaps just that page in place, leaving the rest of the mapping and the
        // reader's pointers valid.
        if (::mmap(page, g_nPageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            guard.vanished.store(true, std::memory_order_release);
            return;
        }
        break;
    }
    // Not a mapped file's: as without this handler.
    if ((g_previousBusAction.sa_flags & SA_SIGINFO) && g_previousBusAction.sa_sigaction) {
        g_previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (!(g_previousBusAction.sa_flags & SA_SIGINFO) && g_previousBusAction.sa_handler != SIG_DFL &&
        g_previousBusAction.sa_handler != SIG_IGN) {
        g_previousBusAction.sa_handler(signal);
        return;
    }
    // SIG_IGN lands here as well as SIG_DFL. The raised signal is blocked while this handler runs
    // and is delivered on return, now with the default action.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

bool installHandler()
{
    std::call_once(g_installOnce, [] {
        if (const long size = ::sysconf(_SC_PAGESIZE); size > 0)
            g_nPageSize = static_cast<std::uintptr_t>(size);
        struct sigaction action = {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        g_bInstalled = ::sigaction(SIGBUS, &action, &g_previousBusAction) == 0;
    });
    return g_bInstalled;
}

// A slot guarding [begin, begin + size), or -1 when none is free.
int guard(const void *begin, std::size_t size)
{
    if (!installHandler())
        return -1;
    for (std::size_t i = 0; i < g_guards.size(); ++i) {
        GuardedRange &slot = g_guards[i];
        // exchange returns the former value: of several threads trying one free slot, one gets
        // false and owns it.
        if (slot.claimed.exchange(true, std::memory_order_acq_rel))
            continue;
        slot.vanished.store(false, std::memory_order_relaxed);
        const auto from = reinterpret_cast<std::uintptr_t>(begin);
        slot.begin.store(from, std::memory_order_release);
        // Stored last, this makes the slot visible to the handler with begin and vanished already
        // set.
        slot.end.store(from + size, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

// Undoes guard() in reverse: end hides the range from the handler first, and claimed opens the
// slot to other threads only when both bounds are cleared.
void unguard(int slot)
{
    GuardedRange &range = g_guards[static_cast<std::size_t>(slot)];
    range.end.store(0, std::memory_order_release);
    range.begin.store(0, std::memory_order_release);
    range.claimed.store(false, std::memory_order_release);
}

std::int64_t modifiedNs(const struct stat &info)
{
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

Expected<CMappedFile> CMappedFile::open(const std::filesystem::path &path, std::size_t limit)
{
    CMappedFile file;
    file.m_path = path;
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    file.m_nFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.m_nFd < 0)
        return Problem(FileMessages::cannotOpen(path, FileMessages::systemErrorText(errno)));
    struct stat info = {};
    if (::fstat(file.m_nFd, &info) != 0)
        return Problem(FileMessages::cannotRead(path, FileMessages::systemErrorText(errno)));
    if (!S_ISREG(info.st_mode))
        return Problem(FileMessages::notRegularFile(path));
    const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    if (size > limit)
        return FileMessages::damaged(path, Problem("文件太长"));
    file.m_nModifiedNs = modifiedNs(info);
    // mmap refuses a length of zero, so an empty file takes the copying way below and ends with an
    // empty view.
    if (size > 0) {
        void *const mapping =
            ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.m_nFd, 0);
        if (mapping != MAP_FAILED) {
            // Set before guard() is called, so that release() can unmap when no slot is free.
            file.m_pMapping = mapping;
            file.m_nMapped = size;
            file.m_nGuard = guard(mapping, size);
            if (file.m_nGuard < 0)
                file.release();
        }
    }
    if (file.m_pMapping) {
        file.m_bytes = std::string_view(static_cast<const char *>(file.m_pMapping), size);
        return file;
    }
    // A file system that cannot map, or no guard free: read as usual.
    Expected<std::string> read = FileInput::readRegularFile(path, limit);
    if (!read)
        return read.problem();
    file.m_strCopy = std::move(*read);
    file.m_bytes = file.m_strCopy;
    return file;
}

CMappedFile::CMappedFile(CMappedFile &&other) noexcept
    : m_path(std::move(other.m_path)), m_strCopy(std::move(other.m_strCopy)),
      m_pMapping(std::exchange(other.m_pMapping, nullptr)),
      m_nMapped(std::exchange(other.m_nMapped, 0)), m_nGuard(std::exchange(other.m_nGuard, -1)),
      m_nFd(std::exchange(other.m_nFd, -1)), m_nModifiedNs(other.m_nModifiedNs)
{
    // A mapping keeps its address when moved, but a short string may live inside its object, so
    // the view of a copy must be built anew on this object's own string.
    m_bytes = m_pMapping ? std::exchange(other.m_bytes, {}) : std::string_view(m_strCopy);
    other.m_bytes = {};
}

CMappedFile &CMappedFile::operator=(CMappedFile &&other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_strCopy = std::move(other.m_strCopy);
        m_pMapping = std::exchange(other.m_pMapping, nullptr);
        m_nMapped = std::exchange(other.m_nMapped, 0);
        m_nGuard = std::exchange(other.m_nGuard, -1);
        m_nFd = std::exchange(other.m_nFd, -1);
        m_nModifiedNs = other.m_nModifiedNs;
        m_bytes = m_pMapping ? std::exchange(other.m_bytes, {}) : std::string_view(m_strCopy);
        other.m_bytes = {};
    }
    return *this;
}

CMappedFile::~CMappedFile()
{
    release();
}

// Leaves every handle at its empty value, so a later call, such as the destructor's after a failed
// guard(), does nothing.
void CMappedFile::release() noexcept
{
    if (m_pMapping) {
        // The guard goes first: once unmapped, the addresses may be handed out again.
        if (m_nGuard >= 0)
            unguard(m_nGuard);
        ::munmap(m_pMapping, m_nMapped);
    }
    m_pMapping = nullptr;
    m_nMapped = 0;
    m_nGuard = -1;
    m_bytes = {};
    if (m_nFd >= 0)
        ::close(std::exchange(m_nFd, -1));
}

bool CMappedFile::intact() const
{
    if (!m_pMapping)
        return true; // the copy read is what it is
    // A page once replaced stays zero even if the file has grown back since, so this flag decides
    // before size and time are looked at.
    if (m_nGuard >= 0 &&
        g_guards[static_cast<std::size_t>(m_nGuard)].vanished.load(std::memory_order_acquire))
        return false;
    struct stat info = {};
    return ::fstat(m_nFd, &info) == 0 && static_cast<std::size_t>(info.st_size) == m_nMapped &&
           modifiedNs(info) == m_nModifiedNs;
}

Problem CMappedFile::changedProblem() const
{
    return Problem(FileMessages::cannotRead(m_path, "文件在读取时被改动"));
}

} // namespace korimo

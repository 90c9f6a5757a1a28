#pragma once

#include "core/model/expected.h"
#include "core/model/resource_use.h"
#include "core/storage/file_descriptor.h"
#include "core/storage/file_output.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korimo {

class CKorimoDoc;

// A project's values frozen at one moment, so that a recovery copy can be encoded and
// written on another thread while the project goes on changing. Taking it costs far
// less than encoding: the works' numbers and texts go into one block of memory, with no
// allocation per work; the document is made again from them on the thread that writes
// the copy.
class CRecoverySnapshot
{
public:
    explicit CRecoverySnapshot(const CKorimoDoc &doc);
    CRecoverySnapshot(CRecoverySnapshot &&) noexcept;
    CRecoverySnapshot &operator=(CRecoverySnapshot &&) noexcept;
    ~CRecoverySnapshot();

    // The project as it was when the snapshot was taken: every value of it and of
    // its works, the progress checks included.
    CKorimoDoc document() const;

private:
    struct FrozenWork;
    class CBlock;
    // Everything but the works.
    std::unique_ptr<CKorimoDoc> m_pProject;
    // The works' numbers, then their names, predecessors and final predecessors one
    // after another.
    std::unique_ptr<CBlock> m_pWorks;
    std::size_t m_nWorks = 0;
    // The few works that use resources, by position.
    std::vector<std::pair<std::size_t, std::vector<ResourceUse>>> m_resources;
};

// A copy of an unsaved project and its library in the per-user data folder, so
// that the work survives a crash of the editor.
//
// Each running editor claims a slot of the folder by holding an flock on the
// slot's lock file. The kernel drops the lock when the process ends however it
// ends, so a copy in a free slot was left by an editor that died before it could
// remove it, and a second editor running at the same time takes another slot and
// never touches the first one's copy.
//
// A copy is three files: the project file and the library file of one generation
// ("a" or "b"), and a side file naming that generation and the project's own path.
// A write fills the other generation and then replaces the side file, so the side
// file always names a complete pair and a crash at any moment leaves the previous
// copy or the new one.
class CRecoveryCopy
{
public:
    static constexpr int kSlotCount = 16;

    struct FolderInputs
    {
        std::optional<std::string> overridePath; // KORIMO_RECOVERY_DIR: the folder itself
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
    };

    // KORIMO_RECOVERY_DIR when set; else $XDG_DATA_HOME/korimo/recovery (an
    // absolute XDG_DATA_HOME only); else ~/.local/share/korimo/recovery; empty
    // when there is no home to put it in.
    static std::filesystem::path chooseFolder(const FolderInputs &inputs);
    static FolderInputs folderInputsFromEnvironment();
    static std::filesystem::path defaultFolder();

    // Creates folder when needed (mode 0700: a copy may hold a password) and
    // claims a free slot, one holding a left-behind copy first. Fails when the
    // folder cannot be made, when it is a symbolic link, belongs to another user or
    // others may use it, or when every slot is taken. Lock files that are links or
    // belong to someone else are never used; copies are written 0600 and read only
    // when they belong to the user. Stale temporary files in the folder are removed.
    static Expected<std::unique_ptr<CRecoveryCopy>> claim(const std::filesystem::path &folder);

    CRecoveryCopy(const CRecoveryCopy &) = delete;
    CRecoveryCopy &operator=(const CRecoveryCopy &) = delete;
    // Releases the slot; the copy, if any, stays for the next start.
    ~CRecoveryCopy();

    // Whether the slot holds a copy, sound or damaged.
    bool exists() const;
    // When the copy was written, in seconds since 1970; nothing without a copy.
    std::optional<std::int64_t> copyTime() const;

    // Replaces the slot's copy with doc, its library and the project's path
    // (empty for an untitled project). A failure at any step leaves the previous
    // copy as it was and no temporary file behind.
    // progressBytes is the progress sidecar as it would be saved (empty for none); it
    // belongs to the same generation. Any thread may write, while nothing else uses
    // this copy.
    Outcome write(const CKorimoDoc &doc, std::string_view originalPath, CFileOutput &output,
                  std::string_view progressBytes = {});
    Outcome write(const CKorimoDoc &doc, std::string_view originalPath,
                  std::string_view progressBytes = {});

    // Puts the copy into doc, marked modified, library included, and gives the
    // project's path. A damaged or incomplete copy leaves doc as it was and
    // returns the reason.
    Expected<std::string> restore(CKorimoDoc &doc) const;
    // The progress sidecar's bytes of the copy restore reads; empty when it has none.
    Expected<std::string> progressBytes() const;

    // The project's path the copy names, without reading the copy itself; nothing
    // when the copy's record is missing or damaged.
    std::optional<std::string> originalPath() const;

    // Removes the copy; the slot stays claimed.
    void remove();

    const std::filesystem::path &folder() const { return m_folder; }
    int slot() const { return m_nSlot; }

private:
    CRecoveryCopy(std::filesystem::path folder, int slot, CFileDescriptor lock);

    std::filesystem::path sideFile() const;
    std::filesystem::path projectFile(char generation) const;
    std::filesystem::path libraryFile(char generation) const;
    std::filesystem::path progressFile(char generation) const;

    std::filesystem::path m_folder;
    int m_nSlot = 0;
    CFileDescriptor m_lock;
};

} // namespace korimo

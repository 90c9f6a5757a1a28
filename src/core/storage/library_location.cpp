/*
 * Decides which path the library file has. fromEnvironment collects the facts from the process,
 * and choose turns them into a path without asking the system anything, so its result depends on
 * its argument alone. libraryPath runs the two in that order.
 */
#include "core/storage/library_location.h"

#include "core/storage/file_input.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace korimo {

namespace LibraryLocation {

std::filesystem::path choose(const Inputs &inputs)
{
    if (inputs.overridePath)
        return *inputs.overridePath;
    if (!inputs.exeFolder.empty() && inputs.exeFolderWritable)
        return inputs.exeFolder / kFileName;
    // A relative XDG_DATA_HOME is invalid by the base directory rules and ignored.
    if (inputs.xdgDataHome && std::filesystem::path(*inputs.xdgDataHome).is_absolute())
        return std::filesystem::path(*inputs.xdgDataHome) / "korimo" / kFileName;
    if (inputs.home)
        return std::filesystem::path(*inputs.home) / ".local" / "share" / "korimo" / kFileName;
    // Last resort, with no home known: the executable's folder though not writable, or the current
    // folder when even that is unknown.
    return (inputs.exeFolder.empty() ? std::filesystem::path(".") : inputs.exeFolder) / kFileName;
}

Inputs fromEnvironment()
{
    Inputs inputs;
    inputs.overridePath = FileInput::environment("KORIMO_LIBRARY");
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // On failure exeFolder stays empty, which makes choose skip it.
    if (!error) {
        inputs.exeFolder = exe.parent_path();
        inputs.exeFolderWritable = ::access(inputs.exeFolder.c_str(), W_OK) == 0;
    }
    inputs.xdgDataHome = FileInput::environment("XDG_DATA_HOME");
    inputs.home = FileInput::environment("HOME");
    if (!inputs.home) {
        // The folder is copied into a string because a later getpwuid call may overwrite its
        // record.
        if (const passwd *user = ::getpwuid(::getuid()); user && user->pw_dir)
            inputs.home = std::string(user->pw_dir);
    }
    return inputs;
}

std::filesystem::path libraryPath()
{
    return choose(fromEnvironment());
}

} // namespace LibraryLocation

} // namespace korimo

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korimo {

// Where the shared resource library file lives.
namespace LibraryLocation {

inline constexpr std::string_view kFileName = "ziyuan.dat";

// What the rule looks at, gathered from the process and its environment.
struct Inputs
{
    std::optional<std::string> overridePath; // KORIMO_LIBRARY: the library file itself
    std::filesystem::path exeFolder;         // empty when unknown
    bool exeFolderWritable = false;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
};

// KORIMO_LIBRARY when set; else beside the executable when that folder is
// writable (a build tree, a portable folder); else the per-user data folder
// ($XDG_DATA_HOME/korimo, by default ~/.local/share/korimo).
std::filesystem::path choose(const Inputs &inputs);

Inputs fromEnvironment();

// choose(fromEnvironment()).
std::filesystem::path libraryPath();

} // namespace LibraryLocation

} // namespace korimo

// Runs a fuzz target once over every file in the given files or folders, so the
// corpus and the kept crash inputs replay in the ordinary test run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Provides a main for a fuzz target linked in its place: each regular file, named directly or
// found below a folder, is loaded whole and passed to the target once. A failing input shows as an
// abort or crash of the process, since the target's return value is not used.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

void replayFile(const std::filesystem::path &path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cuts the buffer to what was really read; a file that cannot be opened gives a count of 0 and
    // is replayed as empty input.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path root(argv[i]);
        std::error_code error;
        if (std::filesystem::is_regular_file(root, error)) {
            replayFile(root);
            ++count;
            continue;
        }
        if (!std::filesystem::is_directory(root, error))
            continue;
        std::vector<std::filesystem::path> files;
        // The paths are gathered first, so the folder walk is over before the target runs.
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root, error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        for (const auto &file : files) {
            replayFile(file);
            ++count;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    return 0;
}

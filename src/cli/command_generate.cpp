#include "cli/argument_number.h"
#include "cli/cli_commands.h"
#include "cli/command_line.h"

#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "core/storage/library_location.h"
#include "core/storage/project_io.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

namespace {

// Far beyond any real schedule, and well inside what memory and 32-bit positions hold.
constexpr std::size_t kMaxWorks = 10'000'000;

} // namespace

// Writes a random realistic project for benchmarks and tests. The save also writes
// the resource library, so the library's current entries are read first and kept.
int RunGenerate(CliArgs args)
{
    const CommandLine line(args, {{"works"}, {"seed"}, {"o"}}, 0);
    if (!line.accepted()) {
        std::cerr << "korimo-cli generate: " << line.refusal() << '\n';
        return 2;
    }
    std::optional<std::size_t> works;
    if (const std::optional<std::string> text = line.value("works")) {
        works = ParseArgumentNumber<std::size_t>(*text);
        if (!works || *works > kMaxWorks) {
            std::cerr << "korimo-cli generate: --works needs a whole number up to " << kMaxWorks
                      << '\n';
            return 2;
        }
    }
    std::uint64_t seed = 1;
    if (const std::optional<std::string> text = line.value("seed")) {
        const auto parsed = ParseArgumentNumber<std::uint64_t>(*text);
        if (!parsed) {
            std::cerr << "korimo-cli generate: --seed needs a whole number\n";
            return 2;
        }
        seed = *parsed;
    }
    const std::optional<std::string> output = line.value("o");
    if (!works || !output) {
        PrintUsage(std::cerr, "generate");
        return 2;
    }

    CKorimoDoc doc;
    GenerateProject(doc, *works, seed);
    const std::filesystem::path library = LibraryLocation::libraryPath();
    Expected<ResourceList> entries = ProjectIo::readLibrary(library);
    if (!entries) {
        std::cerr << "korimo-cli generate: " << entries.problem().message() << '\n';
        return 1;
    }
    doc.m_resourceLib = std::move(*entries);
    if (const Outcome saved = ProjectIo::save(doc, *output, library); !saved) {
        std::cerr << "korimo-cli generate: " << saved.problem().message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace korimo

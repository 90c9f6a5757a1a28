// Writing and reading generated projects as ".dat" files.
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"
#include "core/storage/project_io.h"
#include "generated_projects.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace korimo;

namespace {

// Both the write benchmark and the file made for the read benchmarks take their project from here,
// so for a given size they ask for the same seed and the same unanalysed state.
const CKorimoDoc &project(std::size_t works)
{
    return generatedProject(works, 2025, Analysed::No);
}

// Gives the path of the project's file, writing it if it is not there yet, or an empty path if the
// project cannot be serialised. The process id in the name keeps runs going on at the same time
// apart. The benchmarks below delete the file when they finish, so a later call writes it anew.
std::filesystem::path projectFile(std::size_t works)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("korimo-bench-" + std::to_string(::getpid()) + "-" + std::to_string(works) + ".dat");
    if (!std::filesystem::exists(path)) {
        const Expected<std::string> written = ProjectFile::write(project(works));
        if (!written)
            return {};
        const std::string &bytes = *written;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller opens the path.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

void writeProject(benchmark::State &state)
{
    const CKorimoDoc &doc = project(static_cast<std::size_t>(state.range(0)));
    // Kept outside the loop so that the size of the last written text can be reported after it.
    std::size_t size = 0;
    for (auto _ : state) {
        const Expected<std::string> bytes = ProjectFile::write(doc);
        if (!bytes) {
            state.SkipWithError("the generated project could not be written");
            break;
        }
        benchmark::DoNotOptimize(bytes->data());
        size = bytes->size();
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// The timed part covers both fetching the file and parsing it, as readProject is given the path.
void readProjectFile(benchmark::State &state)
{
    const std::filesystem::path path = projectFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // On the heap, so that it can be freed while the timer is paused.
        auto doc = std::make_unique<CKorimoDoc>();
        if (!ProjectIo::readProject(*doc, path))
            state.SkipWithError("the generated project could not be read");
        benchmark::DoNotOptimize(doc->m_works.size());
        // Reading is timed, not freeing the project again (the CLI never frees it).
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    // The size has to be taken before the file is removed.
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}

// What korimo-cli copy does between the two files: every work read and written on
// at once, none held.
void rewriteProjectFile(benchmark::State &state)
{
    const std::filesystem::path path = projectFile(static_cast<std::size_t>(state.range(0)));
    // Read once ahead of the loop, so disk access stays out of the timing, unlike in
    // readProjectFile.
    const Expected<std::string> bytes = ProjectIo::readProjectFile(path);
    if (!bytes) {
        state.SkipWithError("the generated project could not be read");
        return;
    }
    for (auto _ : state) {
        CKorimoDoc doc;
        const ProjectFile::Rewritten rewritten = ProjectFile::rewrite(*bytes, doc);
        // Reading and writing report separately, and the written text may be dereferenced only
        // once both have succeeded.
        if (!rewritten.read || !rewritten.written) {
            state.SkipWithError("the generated project could not be rewritten");
            break;
        }
        benchmark::DoNotOptimize(rewritten.written->data());
    }
    state.counters["MB"] = static_cast<double>(bytes->size()) / 1e6;
    std::filesystem::remove(path);
}

} // namespace

// The multiplier gives four sizes: 1000, 10000, 100000 and 1000000 works.
BENCHMARK(writeProject)
    ->Name("write_project")
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(rewriteProjectFile)
    ->Name("rewrite_project_file")
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(readProjectFile)
    ->Name("read_project_file")
    ->RangeMultiplier(10)
    ->Range(1'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);

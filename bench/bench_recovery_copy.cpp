// The recovery copy of a large project: what the user interface thread pays (the
// snapshot of the document) against what the worker thread does with it (the document
// made again, the files encoded, the whole copy written) and what encoding on the user
// interface thread would cost.
#include "generated_projects.h"

#include "core/progress/project_bundle.h"
#include "core/storage/library_file.h"
#include "core/storage/project_file.h"
#include "core/storage/recovery_copy.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

using namespace korimo;

namespace {

const CKorimoDoc &project(const benchmark::State &state)
{
    return generatedProject(static_cast<std::size_t>(state.range(0)), 2025, Analysed::Yes);
}

// The snapshot of the document taken on the user interface thread.
void BM_RecoverySnapshot(benchmark::State &state)
{
    const CKorimoDoc &doc = project(state);
    for (auto _ : state) {
        std::optional<CRecoverySnapshot> snapshot(doc);
        benchmark::DoNotOptimize(&*snapshot);
        // Freeing it is the worker's part.
        state.PauseTiming();
        snapshot.reset();
        state.ResumeTiming();
    }
}

// The worker's part before encoding: the document made again from the snapshot.
void BM_RecoverySnapshotDocument(benchmark::State &state)
{
    const CRecoverySnapshot snapshot(project(state));
    for (auto _ : state) {
        std::optional<CKorimoDoc> doc(snapshot.document());
        benchmark::DoNotOptimize(doc->m_works.size());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

// The bytes of the copy's files, as encoding them on the user interface thread cost.
void BM_RecoveryEncode(benchmark::State &state)
{
    const CKorimoDoc &doc = project(state);
    for (auto _ : state) {
        const Expected<std::string> projectBytes = ProjectFile::write(doc);
        const Expected<std::string> libraryBytes = LibraryFile::write(doc.m_resourceLib);
        const std::string progressBytes = ProjectBundle::recoveryBytes(doc);
        benchmark::DoNotOptimize(projectBytes.ok() && libraryBytes.ok());
        benchmark::DoNotOptimize(progressBytes.size());
    }
}

// The whole write of a copy, files synced, into a private folder.
void BM_RecoveryWrite(benchmark::State &state)
{
    const CKorimoDoc &doc = project(state);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("korimo-bench-recovery-" + std::to_string(::getpid()));
    Expected<std::unique_ptr<CRecoveryCopy>> copy = CRecoveryCopy::claim(folder);
    if (!copy) {
        state.SkipWithError("no recovery slot");
        return;
    }
    for (auto _ : state) {
        if (!(*copy)->write(doc, "/bench/project.dat", ProjectBundle::recoveryBytes(doc))) {
            state.SkipWithError("the copy could not be written");
            break;
        }
    }
    (*copy)->remove();
    (*copy).reset(); // releases the slot
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

BENCHMARK(BM_RecoverySnapshot)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RecoverySnapshotDocument)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RecoveryEncode)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RecoveryWrite)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

// Importing and exporting generated projects as MS Project XML and CSV. An import
// includes the analysis it runs at once.
#include "core/analysis/network_analysis.h"
#include "core/generator/project_generator.h"
#include "core/interop/csv_export.h"
#include "core/interop/csv_import.h"
#include "core/interop/mspdi_export.h"
#include "core/interop/mspdi_import.h"
#include "core/model/korimo_doc.h"
#include "generated_projects.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace korimo;

namespace {

// Times the export of generated projects to MSPDI and their import from MSPDI and CSV, at two
// sizes. The import benchmarks read text that the exporters make from the same project, so each is
// a round trip that must come back without warnings. That text is made once per size and kept, and
// it is fetched before the timed loop starts, which keeps the export out of the import times.
const CKorimoDoc &project(std::size_t works)
{
    return generatedProject(works, 2025, Analysed::Yes);
}

const std::string &mspdiFile(std::size_t works)
{
    static std::map<std::size_t, std::string> cache;
    // A new size gets an empty string here. Map entries stay where they are, so references
    // returned earlier survive the adding of other sizes.
    std::string &bytes = cache[works];
    // Empty means not made yet. A failed export also leaves it empty, so the next call tries
    // again.
    if (bytes.empty())
        bytes = MspdiExport::write(project(works)).value_or(std::string());
    return bytes;
}

const std::string &csvFile(std::size_t works)
{
    static std::map<std::size_t, std::string> cache;
    std::string &bytes = cache[works];
    if (bytes.empty())
        bytes =
            CsvExport::write(project(works), TextEncoding::Encoding::Utf8).value_or(std::string());
    return bytes;
}

void importMspdi(benchmark::State &state)
{
    const std::string &bytes = mspdiFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A fresh document for each iteration, so no read meets the works of the one before.
        CKorimoDoc doc;
        const Expected<ImportWarnings> warnings = MspdiImport::read(bytes, doc);
        if (!warnings || !warnings->empty())
            state.SkipWithError("the exported project did not import cleanly");
        benchmark::DoNotOptimize(doc.m_works.size());
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void exportMspdi(benchmark::State &state)
{
    const CKorimoDoc &doc = project(static_cast<std::size_t>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        const Expected<std::string> bytes = MspdiExport::write(doc);
        if (!bytes)
            state.SkipWithError("the project could not be exported");
        // Kept outside the loop for the counter below; a failed export counts as 0.
        size = bytes ? bytes->size() : 0;
        benchmark::DoNotOptimize(size);
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

void importCsv(benchmark::State &state)
{
    const std::string &bytes = csvFile(static_cast<std::size_t>(state.range(0)));
    CsvImportOptions options;
    // The import takes its start date from the options, so it is given that of the exported
    // project.
    options.m_dtStart = project(static_cast<std::size_t>(state.range(0))).m_dtStart;
    for (auto _ : state) {
        CKorimoDoc doc;
        const Expected<ImportWarnings> warnings = CsvImport::read(bytes, options, doc);
        if (!warnings || !warnings->empty())
            state.SkipWithError("the exported table did not import cleanly");
        benchmark::DoNotOptimize(doc.m_works.size());
    }
    // Decimal megabytes: 2,500,000 bytes show as 2.5.
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

} // namespace

// Each Arg is a number of works, read as state.range(0).
BENCHMARK(importMspdi)
    ->Name("import_mspdi")
    ->Arg(1'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(exportMspdi)
    ->Name("export_mspdi")
    ->Arg(1'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(importCsv)->Name("import_csv")->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

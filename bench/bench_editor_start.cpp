// Start of the editor on a large project: from making the application objects to the
// main window painted once (rendered offscreen into an image), and the memory the
// opened window holds per work.
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"
#include "gui/shell/korimo_app.h"
#include "gui/shell/main_frame.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace korimo;

namespace {

// A private settings and data home, so that the run neither reads nor changes the
// user's recent files or recovery copies.
std::filesystem::path benchHome()
{
    static const std::filesystem::path home = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("korimo-bench-start-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(dir / "data");
        return dir;
    }();
    return home;
}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_editor_start";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((benchHome() / "config").string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((benchHome() / "data").string()));
    static QApplication app(argc, argv);
    QApplication::setOrganizationName(CKorimoApp::organisationName());
    QApplication::setApplicationName(CKorimoApp::applicationName());
}

// The generated project of that size written once as a file; the document that
// made it is freed before anything is measured.
std::filesystem::path projectFile(std::size_t works)
{
    const std::filesystem::path path = benchHome() / ("works-" + std::to_string(works) + ".dat");
    if (!std::filesystem::exists(path)) {
        // In a child, so that the generator's memory never counts as the editor's.
        const pid_t child = ::fork();
        if (child == 0) {
            CKorimoDoc doc;
            GenerateProject(doc, works, 2025);
            const Expected<std::string> written = ProjectFile::write(doc);
            if (written)
                std::ofstream(path, std::ios::binary)
                    .write(written->data(), static_cast<std::streamsize>(written->size()));
            ::_exit(written ? 0 : 1);
        }
        int status = 1;
        if (child < 0 || ::waitpid(child, &status, 0) != child || status != 0)
            return {};
    }
    return path;
}

// Resident memory of the process now, bytes, after the allocator gave back what it
// keeps free.
double residentBytes()
{
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

void BM_EditorStart(benchmark::State &state)
{
    ensureApplication();
    const auto works = static_cast<std::size_t>(state.range(0));
    const std::filesystem::path path = projectFile(works);
    if (path.empty()) {
        state.SkipWithError("the generated project could not be written");
        return;
    }
    double held = 0;
    double openSeconds = 0;
    double paintSeconds = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        const auto start = std::chrono::steady_clock::now();
        auto app = std::make_unique<CKorimoApp>();
        if (!app->InitInstance({QString::fromStdString(path.string())}, true)) {
            state.SkipWithError("the project did not open");
            break;
        }
        const auto opened = std::chrono::steady_clock::now();
        // The first paint of the whole window, as the screen would get it.
        const QPixmap painted = app->mainFrame().grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        const auto done = std::chrono::steady_clock::now();
        openSeconds = std::chrono::duration<double>(opened - start).count();
        paintSeconds = std::chrono::duration<double>(done - opened).count();
        state.PauseTiming();
        held = residentBytes() - before;
        app.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes_per_work"] = held / static_cast<double>(works);
    state.counters["open_s"] = openSeconds;   // the objects made and the file read
    state.counters["paint_s"] = paintSeconds; // the window painted
}

BENCHMARK(BM_EditorStart)
    ->Arg(100000)
    ->Arg(1000000)
    ->ArgName("works")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

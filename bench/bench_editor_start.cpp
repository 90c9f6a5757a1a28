// Start of the editor on a large project: from making the application objects to the
// main window painted once (rendered offscreen into an image), and the memory the
// opened window holds per work.
#include "core/analysis/network_analysis.h"
#include "core/generator/project_generator.h"
#include "core/model/korimo_doc.h"
#include "core/storage/project_file.h"
#include "core/storage/project_io.h"
#include "gui/editing/work_list_ctrl.h"
#include "gui/shell/korimo_app.h"
#include "gui/shell/main_frame.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

using namespace korimo;

namespace {

// A private settings and data home, so that the run neither reads nor changes the
// user's recent files or recovery copies.
// It goes at the end of the run with the project files written into it.
class CBenchHome
{
public:
    CBenchHome()
        : m_dir(std::filesystem::temp_directory_path() /
                ("korimo-bench-start-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir / "config");
        std::filesystem::create_directories(m_dir / "data");
    }
    ~CBenchHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    CBenchHome(const CBenchHome &) = delete;
    CBenchHome &operator=(const CBenchHome &) = delete;

    const std::filesystem::path &dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

std::filesystem::path benchHome()
{
    static const CBenchHome home;
    return home.dir();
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
// made it is freed before anything is measured. Analysed, it is a project as saved
// after work: days and rows spread the works over the network. Unanalysed, every
// work sits at day 0, row 0, so all of them meet the first window: the worst case.
std::filesystem::path projectFile(std::size_t works, bool analysed)
{
    const std::filesystem::path path =
        benchHome() /
        ("works-" + std::to_string(works) + (analysed ? "-analysed" : "-unanalysed") + ".dat");
    if (!std::filesystem::exists(path)) {
        // In a child, so that the generator's memory never counts as the editor's.
        const pid_t child = ::fork();
        if (child == 0) {
            CKorimoDoc doc;
            GenerateProject(doc, works, 2025);
            if (analysed && AnalyseNetwork(doc).m_status != AnalysisOutcome::Status::Analysed)
                ::_exit(1);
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

using SteadyTime = std::chrono::steady_clock::time_point;

double secondsBetween(SteadyTime from, SteadyTime to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Notes the moment each widget's paint event arrives during a grab. Widgets paint one
// after another, parents before children, so the time from one paint event to the next
// is what the first widget's own painting took.
class CPaintClock : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            m_paints.emplace_back(static_cast<QWidget *>(watched),
                                  std::chrono::steady_clock::now());
        return false;
    }

    // The painting time of part (and everything inside it) up to end.
    double secondsIn(const QWidget &part, SteadyTime end) const
    {
        double seconds = 0;
        for (std::size_t i = 0; i < m_paints.size(); ++i) {
            if (&part != m_paints[i].first && !part.isAncestorOf(m_paints[i].first))
                continue;
            const SteadyTime next = i + 1 < m_paints.size() ? m_paints[i + 1].second : end;
            seconds += secondsBetween(m_paints[i].second, next);
        }
        return seconds;
    }

    // From the start of the grab to the first paint: polish, layout and sizing.
    double secondsBeforePaint(SteadyTime start) const
    {
        return m_paints.empty() ? 0 : secondsBetween(start, m_paints.front().second);
    }

private:
    std::vector<std::pair<QWidget *, SteadyTime>> m_paints;
};

// Reading the file into a document of its own: the part of the open that is the file.
double readSeconds(const std::filesystem::path &path)
{
    const auto start = std::chrono::steady_clock::now();
    const Expected<std::string> bytes = ProjectIo::readProjectFile(path);
    if (!bytes)
        return 0;
    auto doc = std::make_unique<CKorimoDoc>();
    if (!ProjectFile::read(*bytes, *doc))
        return 0;
    const double seconds = secondsBetween(start, std::chrono::steady_clock::now());
    benchmark::DoNotOptimize(doc.get());
    return seconds;
}

void BM_EditorStart(benchmark::State &state)
{
    ensureApplication();
    const auto works = static_cast<std::size_t>(state.range(0));
    const bool analysed = state.range(1) != 0;
    const std::filesystem::path path = projectFile(works, analysed);
    if (path.empty()) {
        state.SkipWithError("the generated project could not be written");
        return;
    }
    double held = 0;
    double openSeconds = 0;
    double paintSeconds = 0;
    double layoutSeconds = 0;
    double chartPaintSeconds = 0;
    double listPaintSeconds = 0;
    double listFillSeconds = 0;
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
        CPaintClock paints;
        qApp->installEventFilter(&paints);
        const QPixmap painted = app->mainFrame().grab();
        qApp->removeEventFilter(&paints);
        benchmark::DoNotOptimize(painted.cacheKey());
        const auto done = std::chrono::steady_clock::now();
        openSeconds = secondsBetween(start, opened);
        paintSeconds = secondsBetween(opened, done);
        layoutSeconds = paints.secondsBeforePaint(opened);
        if (const QWidget *view = app->mainFrame().view())
            chartPaintSeconds = paints.secondsIn(*view, done);
        listPaintSeconds = paints.secondsIn(app->mainFrame().GetWorkList(), done);
        state.PauseTiming();
        held = residentBytes() - before;
        // The list made ready again for the open project: its rows counted, its
        // header laid out, as an open does before the first paint.
        const auto refill = std::chrono::steady_clock::now();
        app->mainFrame().GetWorkList().FillFromDocument();
        listFillSeconds = secondsBetween(refill, std::chrono::steady_clock::now());
        app.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes_per_work"] = held / static_cast<double>(works);
    state.counters["open_s"] = openSeconds;       // the objects made and the file read
    state.counters["read_s"] = readSeconds(path); // of which the file read into a document
    state.counters["paint_s"] = paintSeconds;     // the window painted
    state.counters["layout_s"] = layoutSeconds;   // of which polish and layout before painting
    state.counters["chart_paint_s"] = chartPaintSeconds; // the view in the middle
    state.counters["list_paint_s"] = listPaintSeconds;   // the work list
    state.counters["list_fill_s"] = listFillSeconds;     // the work list's rows counted
    // Everything else painted: frame, menus, toolbar, status bar, bar titles.
    state.counters["rest_paint_s"] =
        paintSeconds - layoutSeconds - chartPaintSeconds - listPaintSeconds;
}

BENCHMARK(BM_EditorStart)
    ->ArgsProduct({{100000, 1000000}, {1, 0}})
    ->ArgNames({"works", "analysed"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

// Whole korimo-cli processes on generated projects, each against its peer run the
// same way: copy against cp followed by sync, analyse against networkx's critical
// path method, and the render of one page. The processes are started with
// posix_spawn, no shell in between; each iteration runs the peer right after
// korimo-cli, so both see the same load of the machine.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A folder of its own for the projects and outputs, removed at exit.
class BenchFolder
{
public:
    BenchFolder()
        : m_path(fs::temp_directory_path() /
                 ("korimo-bench-processes-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_path);
    }
    ~BenchFolder()
    {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    const fs::path &path() const { return m_path; }

private:
    fs::path m_path;
};

const fs::path &folder()
{
    static const BenchFolder instance;
    return instance.path();
}

// The environment of every child: the resource library kept in the bench folder, so
// the copies and saves leave the user's library alone.
std::vector<char *> &childEnvironment()
{
    static std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (char **entry = environ; *entry; ++entry) {
            if (!std::string_view(*entry).starts_with("KORIMO_LIBRARY="))
                all.emplace_back(*entry);
        }
        all.push_back("KORIMO_LIBRARY=" + (folder() / "ziyuan.dat").string());
        return all;
    }();
    static std::vector<char *> pointers = [] {
        std::vector<char *> all;
        for (std::string &text : texts)
            all.push_back(text.data());
        all.push_back(nullptr);
        return all;
    }();
    return pointers;
}

// Runs a program (found on PATH) to its end, its output into stdoutPath (or
// /dev/null) and its messages into the bench folder's "stderr.txt". The exit code,
// or -1 when it could not be started or was killed.
int run(const std::vector<std::string> &args, const fs::path &stdoutPath = "/dev/null")
{
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path errors = folder() / "stderr.txt";
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int started =
        posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), childEnvironment().data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string lastErrors()
{
    std::ifstream in(folder() / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double secondsOf(const std::vector<std::string> &args, bool &ok,
                 const fs::path &stdoutPath = "/dev/null")
{
    const Clock::time_point start = Clock::now();
    ok = run(args, stdoutPath) == 0 && ok;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The built korimo-cli, or another build named by KORIMO_BENCH_CLI (to compare two).
const std::string kCli = [] {
    const char *other = std::getenv("KORIMO_BENCH_CLI");
    return std::string(other && *other ? other : KORIMO_CLI);
}();

// The generated project of that size: plain, and analysed (for the charts).
struct Project
{
    fs::path plain;
    fs::path analysed;
    fs::path table; // the analysis as CSV, which networkx reads
};

const Project *project(std::size_t works)
{
    static std::map<std::size_t, std::optional<Project>> made;
    auto [found, isNew] = made.try_emplace(works);
    if (isNew) {
        const std::string stem = "g" + std::to_string(works);
        Project files{folder() / (stem + ".dat"), folder() / (stem + ".analysed.dat"),
                      folder() / (stem + ".csv")};
        const bool ok =
            run({kCli, "generate", "--works", std::to_string(works), "--seed", "2025", "-o",
                 files.plain.string()}) == 0 &&
            run({kCli, "analyse", files.plain.string(), "-o", files.analysed.string()}) == 0 &&
            run({kCli, "analyse", files.plain.string(), "--format", "csv"}, files.table) == 0;
        if (ok)
            found->second = files;
        else
            std::cerr << "bench_processes: could not make the project of " << works
                      << " works: " << lastErrors();
    }
    return found->second ? &*found->second : nullptr;
}

const Project *projectOrSkip(benchmark::State &state)
{
    const Project *files = project(static_cast<std::size_t>(state.range(0)));
    if (!files)
        state.SkipWithError("the project could not be generated with korimo-cli");
    return files;
}

// Counters of korimo-cli's time and the peer's, per iteration, and their ratio:
// peerFirst names the ratio peer / korimo-cli ("networkx_per_korimo"), otherwise it
// is korimo-cli / peer ("korimo_per_cp_sync").
void reportAgainstPeer(benchmark::State &state, double own, double peer, const std::string &name,
                       bool peerFirst)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters[name + "_ms"] = 1e3 * peer / iterations;
    state.counters["korimo_ms"] = 1e3 * own / iterations;
    if (peerFirst)
        state.counters[name + "_per_korimo"] = own > 0 ? peer / own : 0;
    else
        state.counters["korimo_per_" + name] = peer > 0 ? own / peer : 0;
}

// korimo-cli copy IN OUT against cp IN OUT followed by sync OUT.
void copyProcess(benchmark::State &state)
{
    const Project *files = projectOrSkip(state);
    if (!files)
        return;
    const std::string in = files->plain.string();
    const std::string copied = (folder() / "copy.dat").string();
    const std::string peerCopy = (folder() / "cp.dat").string();
    bool ok = true;
    double own = 0;
    double peer = 0;
    for (auto _ : state) {
        own += secondsOf({kCli, "copy", in, copied}, ok);
        state.PauseTiming();
        peer += secondsOf({"cp", in, peerCopy}, ok) + secondsOf({"sync", peerCopy}, ok);
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError(("a copy failed: " + lastErrors()).c_str());
    reportAgainstPeer(state, own, peer, "cp_sync", false);
    state.counters["MB"] = static_cast<double>(fs::file_size(files->plain)) / 1e6;
}

bool networkxPresent()
{
    static const bool present = run({"python3", "-c", "import networkx"}) == 0;
    return present;
}

// korimo-cli analyse IN --format csv > FILE against bench/networkx_cpm.py on the
// network of the same table.
void analyseProcess(benchmark::State &state)
{
    const Project *files = projectOrSkip(state);
    if (!files)
        return;
    const bool withPeer = networkxPresent();
    if (!withPeer)
        std::cerr << "bench_processes: python3 with networkx is missing (scripts/bootstrap "
                     "peer); analyse runs without its peer\n";
    const fs::path table = folder() / "analysed.csv";
    bool ok = true;
    double own = 0;
    double peer = 0;
    for (auto _ : state) {
        own += secondsOf({kCli, "analyse", files->plain.string(), "--format", "csv"}, ok, table);
        if (withPeer) {
            state.PauseTiming();
            peer += secondsOf({"python3", NETWORKX_CPM, files->table.string()}, ok);
            state.ResumeTiming();
        }
    }
    if (!ok)
        state.SkipWithError(("an analysis failed: " + lastErrors()).c_str());
    if (withPeer)
        reportAgainstPeer(state, own, peer, "networkx", true);
}

// korimo-cli render of the first page of a chart to PNG.
void renderProcess(benchmark::State &state, const char *chart)
{
    const Project *files = projectOrSkip(state);
    if (!files)
        return;
    const std::string picture = (folder() / "page.png").string();
    bool ok = true;
    for (auto _ : state) {
        ok = run({kCli, "render", files->analysed.string(), "--chart", chart, "--format", "png",
                  "-o", picture}) == 0 &&
             ok;
    }
    if (!ok)
        state.SkipWithError(("a render failed: " + lastErrors()).c_str());
}

void renderDouble(benchmark::State &state)
{
    renderProcess(state, "double");
}

void renderGantt(benchmark::State &state)
{
    renderProcess(state, "gantt");
}

} // namespace

// Fixed iteration counts: one run of networkx on a million works takes half a minute.
BENCHMARK(copyProcess)
    ->Name("process_copy")
    ->Arg(100'000)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(copyProcess)
    ->Name("process_copy")
    ->Arg(1'000'000)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(analyseProcess)
    ->Name("process_analyse_csv")
    ->Arg(100'000)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(analyseProcess)
    ->Name("process_analyse_csv")
    ->Arg(1'000'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(renderDouble)
    ->Name("process_render_double_png")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(renderGantt)
    ->Name("process_render_gantt_png")
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

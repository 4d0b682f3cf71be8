// The window run's own cost, at 1280 x 720 with vsync off:
//   - BM_HighwayMainThread: frames of a live "highway" run (the autopilot
//     driving through traffic). Per frame, the main thread's processor time
//     up to the swap (input, game, engine and the GL calls that hand the
//     frame over; not the GL's drawing threads), the swap's, and the frame's
//     wall time. Nothing waits for the GL before the swap, as in the game.
//   - BM_PeakMemoryVsBareWindow: this program started alternately as a bare
//     GLFW + GL ES 3.0 window that clears and swaps, and as a live highway run
//     in a window started the way the game starts (sound, preference file,
//     kept GL programs), each for the same seconds. Each child reports its
//     peak resident memory (VmHWM); the medians and their difference in MB,
//     against the goal of at most 40 MB above the bare window. A first,
//     separately reported game run builds the GL programs the others load.
// Needs a display (bench/window_bench.sh runs it under Xvfb with two
// software-GL threads).
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "HighwayWindowRun.h"

namespace {

using benchclock::Clock;
using benchclock::since;
using benchclock::threadSeconds;

constexpr int kWidth = 1280, kHeight = 720;

eng::WindowOptions benchWindow() {
    eng::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    return o;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile95(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

// A line "Name:   value kB" of /proc/self/status, in kB; -1 when missing.
long statusKb(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(name);
    while (std::getline(in, line))
        if (line.compare(0, n, name) == 0 && line.size() > n && line[n] == ':') return std::strtol(line.c_str() + n + 1, nullptr, 10);
    return -1;
}

std::string selfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// ---------------------------------------------------------------- main thread

void BM_HighwayMainThread(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() / ("overtake-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(data);
    eng::WindowOptions options = benchWindow();
    options.sound = false;
    options.programCacheDir = data + "/gl-programs";
    auto run = std::make_unique<HighwayWindowRun>();
    const std::string error = run->open(options);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double atSwap = 0;
    run->setBeforeSwap([&] { atSwap = threadSeconds(); });
    // Warm-up: uploads and shader builds, then into the run (it starts at 3 s) with traffic about.
    const auto warm = Clock::now();
    while (run->levelTime() < 6 && since(warm) < 60) run->step();
    std::vector<double> toSwap, swap, wall;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double cpu0 = threadSeconds();
        run->step();
        const double cpu1 = threadSeconds();
        const double dt = since(t0);
        toSwap.push_back(atSwap - cpu0);
        swap.push_back(cpu1 - atSwap);
        wall.push_back(dt);
        state.SetIterationTime(toSwap.back());
    }
    run.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    state.counters["main_ms"] = median(toSwap) * 1e3;
    state.counters["main_p95_ms"] = percentile95(toSwap) * 1e3;
    state.counters["swap_ms"] = median(swap) * 1e3;
    state.counters["wall_ms"] = median(wall) * 1e3;
}

// ---------------------------------------------------------------- peak memory

// What a child reports on its standard output.
void reportChild(long frames) {
    std::printf("%ld %ld %ld\n", statusKb("VmHWM"), statusKb("VmRSS"), frames);
    std::fflush(stdout);
}

// A window with the game's size and context and nothing else: clear, swap.
int bareWindowChild(double seconds) {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "bare", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    long frames = 0;
    const auto t0 = Clock::now();
    while (since(t0) < seconds && !glfwWindowShouldClose(window)) {
        glfwPollEvents();
        int w = 0, h = 0;
        glfwGetFramebufferSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glfwSwapBuffers(window);
        ++frames;
    }
    reportChild(frames);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

// A live highway run started the way the game starts, for `seconds` after its window opens.
int highwayChild(double seconds, const std::string& data) {
    eng::WindowOptions options = benchWindow();
    options.programCacheDir = data + "/gl-programs";
    HighwayWindowRun run;
    if (!run.open(options, data).empty()) return 1;
    long frames = 0;
    const auto t0 = Clock::now();
    while (since(t0) < seconds) {
        run.step();
        ++frames;
    }
    reportChild(frames);
    return 0;
}

struct ChildFigures {
    double peakMb = -1, endMb = -1, frames = 0;
};

// Runs this program with `args` and reads what it reports.
ChildFigures runChild(const std::vector<std::string>& args, std::string& error) {
    int out[2];
    if (pipe(out) != 0) {
        error = "no pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        dup2(out[1], 1);
        // Quiet: the sound library's complaints about a missing card are not the benchmark's output.
        if (std::FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
        std::vector<std::string> argv{selfPath()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ChildFigures f;
    long hwm = -1, rss = -1, frames = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%ld %ld %ld", &hwm, &rss, &frames) != 3 || hwm < 0) {
        error = "the " + args[1] + " child failed (status " + std::to_string(status) + ")";
        return f;
    }
    f.peakMb = static_cast<double>(hwm) / 1024.0;
    f.endMb = static_cast<double>(rss) / 1024.0;
    f.frames = static_cast<double>(frames);
    return f;
}

constexpr double kMemorySeconds = 20;

void BM_PeakMemoryVsBareWindow(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() / ("overtake-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(data);
    const std::string seconds = std::to_string(kMemorySeconds);
    const std::vector<std::string> bare{"--child", "bare", seconds};
    const std::vector<std::string> game{"--child", "highway", seconds, data};
    std::string error;
    // The first run builds the GL programs and keeps them in the data folder;
    // the measured ones start like a player who has played before.
    const ChildFigures first = runChild(game, error);
    if (first.peakMb < 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> barePeak, gamePeak, bareEnd, gameEnd, gameFrames;
    for (auto _ : state) {
        const ChildFigures b = runChild(bare, error);
        const ChildFigures g = runChild(game, error);
        if (b.peakMb < 0 || g.peakMb < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        barePeak.push_back(b.peakMb);
        gamePeak.push_back(g.peakMb);
        bareEnd.push_back(b.endMb);
        gameEnd.push_back(g.endMb);
        gameFrames.push_back(g.frames);
        state.SetIterationTime(kMemorySeconds);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    const double b = median(barePeak), g = median(gamePeak);
    state.counters["game_peak_MB"] = g;
    state.counters["bare_peak_MB"] = b;
    state.counters["game_end_MB"] = median(gameEnd);
    state.counters["bare_end_MB"] = median(bareEnd);
    state.counters["game_frames"] = median(gameFrames);
    state.counters["first_run_peak_MB"] = first.peakMb;
    state.counters["above_MB"] = g - b;
}

BENCHMARK(BM_HighwayMainThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_PeakMemoryVsBareWindow)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// The console report, then the memory figure against its goal.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            for (const char* key : {"main_ms", "above_MB", "game_peak_MB", "bare_peak_MB", "first_run_peak_MB"}) {
                auto it = r.counters.find(key);
                if (it != r.counters.end()) figures_[key] = it->second.value;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");
        if (auto it = figures_.find("main_ms"); it != figures_.end())
            std::printf("main thread per frame of a live highway run, to the swap: %.2f ms\n", it->second);
        if (auto it = figures_.find("above_MB"); it != figures_.end())
            std::printf("peak memory: game %.1f MB, bare window %.1f MB, %.1f MB above (goal <= 40: %s)\n",
                        figures_["game_peak_MB"], figures_["bare_peak_MB"], it->second,
                        it->second <= 40 ? "met" : "NOT met");
        if (auto it = figures_.find("first_run_peak_MB"); it != figures_.end())
            std::printf("peak memory of the first run (building the GL programs): %.1f MB, %.1f MB above\n", it->second,
                        it->second - figures_["bare_peak_MB"]);
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
        const double seconds = std::strtod(argv[3], nullptr);
        if (std::strcmp(argv[2], "bare") == 0) return bareWindowChild(seconds);
        if (std::strcmp(argv[2], "highway") == 0 && argc == 5) return highwayChild(seconds, argv[4]);
        std::fprintf(stderr, "usage: %s --child bare SECONDS | --child highway SECONDS DATA_DIR\n", argv[0]);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

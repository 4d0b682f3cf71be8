// The window and the GL renderer: a bare window (clear and swap) against 200
// lit cubes drawn the way the game draws its meshes, per-frame median and
// 95th percentile, and the start-up from nothing to the first drawn frame.
// Then the game against those references, each pair measured alternately in
// the same run so that a busy machine slows both alike:
//   - frames of one full-screen layer (a ground plane with the cheapest lit
//     surface) against frames of the 200 cubes: the floor under any scene
//     that covers the whole screen ("floor_ratio");
//   - frames of a live "highway" run (the autopilot driving through traffic)
//     against frames of the 200 cubes, at 1280 x 720;
//   (each pair's windows side by side, both wholly visible: see WindowTiles.h)
//   - process start to the first frame on screen of `overtake --level
//     highway` against a bare window's process (this program, started with
//     --bare-window), read from outside through the X server.
// At the end it prints both ratios. Needs a display (bench/render_bench.sh
// runs it under Xvfb with two software-GL threads).
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <signal.h>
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
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/Content.h"
#include "content/ContentTextures.h"
#include "platform/app/WindowDriver.h"
#include "platform/engine/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "BenchClock.h"
#include "HighwayWindowRun.h"
#include "WindowTiles.h"
// Last: the X headers define None, Bool and Status as macros.
#include "XWindowProbe.h"

namespace {

using benchclock::Clock;
using benchclock::since;
using benchclock::threadSeconds;

eng::WindowOptions benchWindow(bool renderer) {
    eng::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.sound = false;
    o.renderer = renderer;
    return o;
}

// The main camera at `position` looking at `target`, a sun and fog.
void cameraAndSun(eng::Engine& engine, const eng::Vec3& position, const eng::Vec3& target) {
    auto& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(position);
    cam.transform().lookAt(target);
    auto& camera = cam.addComponent<eng::Camera>();
    camera.clearFlags = eng::CameraClearFlags::SolidColor;
    auto& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<eng::Light>().type = eng::LightType::Directional;
    engine.render().settings().fog = true;
}

// A camera over a 20 x 10 grid of lit, spinning cubes sharing one mesh and two materials.
void buildCubes(eng::Engine& engine, int count) {
    cameraAndSun(engine, {0, 12, -22}, {0, 0, 4});

    auto mesh = eng::Mesh::box({1.2f, 1.2f, 1.2f});
    auto red = std::make_shared<eng::Material>("Red");
    red->setColor(eng::Color(0.8f, 0.2f, 0.2f));
    red->setFloat("_Glossiness", 0.6f);
    auto grey = std::make_shared<eng::Material>("Grey");
    grey->setColor(eng::Color(0.6f, 0.6f, 0.65f));
    content::ContentTextures::registerAll();  // the asphalt is the game's texture
    grey->setMainTexture("asphalt");
    for (int i = 0; i < count; ++i) {
        auto& o = engine.createObject("Cube" + std::to_string(i));
        o.transform().setPosition({static_cast<float>(i % 20) * 2.0f - 19.0f, 0.6f, static_cast<float>(i / 20) * 2.5f});
        o.transform().setEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
        o.addComponent<eng::MeshFilter>(mesh);
        o.addComponent<eng::MeshRenderer>(i % 2 ? red : grey);
    }
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void reportFrames(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["p95_ms"] = seconds[std::min(seconds.size() - 1, seconds.size() * 95 / 100)] * 1e3;
}

// One driver step with its GL work finished, in seconds.
double timedStep(eng::WindowDriver& driver) {
    const auto t0 = Clock::now();
    driver.step();
    return since(t0);
}

// Frames of an open window; the GL work of each frame is finished before it is timed.
void runFrames(benchmark::State& state, bool renderer, int cubes) {
    eng::Engine engine;
    eng::WindowDriver driver(engine);
    const std::string error = driver.open(benchWindow(renderer));
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (cubes > 0) buildCubes(engine, cubes);
    driver.setBeforeSwap([] { glFinish(); });
    for (int i = 0; i < 10; ++i) driver.step();  // warm-up: uploads, shader compiles
    std::vector<double> seconds;
    for (auto _ : state) {
        const double dt = timedStep(driver);
        state.SetIterationTime(dt);
        seconds.push_back(dt);
    }
    reportFrames(state, seconds);
}

void BM_BareWindowFrame(benchmark::State& state) { runFrames(state, false, 0); }
void BM_LitCubesFrame(benchmark::State& state) { runFrames(state, true, static_cast<int>(state.range(0))); }

// From no engine to the first frame of the cube scene on screen: window,
// context, shader builds, font bake, scene, first frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            eng::Engine engine;
            eng::WindowDriver driver(engine);
            const std::string error = driver.open(benchWindow(true));
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            buildCubes(engine, 200);
            driver.setBeforeSwap([] { glFinish(); });
            driver.step();
            const double dt = since(t0);
            state.SetIterationTime(dt);
            seconds.push_back(dt);
        }
    }
    reportFrames(state, seconds);
}

// One ground plane under the camera that fills the screen, lit per vertex,
// plain colour with linear fog: the cheapest full-screen layer the levels'
// surfaces draw with, which is what a road seen from the chase camera is.
void buildFullScreenLayer(eng::Engine& engine) {
    cameraAndSun(engine, {0, 3, -5}, {0, 0, 2});
    engine.render().settings().fogStart = 120;
    engine.render().settings().fogEnd = 420;
    auto ground = std::make_shared<eng::Material>("Ground");
    ground->setColor(eng::Color(0.33f, 0.55f, 0.22f));
    auto& o = engine.createObject("Ground");
    o.addComponent<eng::MeshFilter>(eng::Mesh::plane(2000, 2000));
    o.addComponent<eng::MeshRenderer>(ground);
}

// Alternate frames of the 200 cubes and of that one full-screen layer: the
// floor under any scene that covers the whole screen.
void BM_FullScreenLayerVsCubesFrame(benchmark::State& state) {
    eng::Engine cubesEngine, layerEngine;
    eng::WindowDriver cubes(cubesEngine), layer(layerEngine);
    for (eng::WindowDriver* d : {&cubes, &layer}) {
        const std::string error = d->open(benchWindow(true));
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        d->setBeforeSwap([] { glFinish(); });
    }
    windowtiles::place(cubes.window(), 0);
    windowtiles::place(layer.window(), 1);
    buildCubes(cubesEngine, 200);
    buildFullScreenLayer(layerEngine);
    for (int i = 0; i < 10; ++i) {
        cubes.step();
        layer.step();
    }
    std::vector<double> cubeFrames, layerFrames;
    for (auto _ : state) {
        cubeFrames.push_back(timedStep(cubes));
        const double dt = timedStep(layer);
        layerFrames.push_back(dt);
        state.SetIterationTime(dt);
    }
    const double c = median(cubeFrames), l = median(layerFrames);
    reportFrames(state, layerFrames);
    state.counters["cubes_median_ms"] = c * 1e3;
    state.counters["floor_ratio"] = c > 0 ? l / c : 0;
}

// ---------------------------------------------------------------- the game against the references

// The highway run, one frame with its GL work finished, in seconds.
double timedStep(HighwayWindowRun& run) {
    const auto t0 = Clock::now();
    run.step();
    return since(t0);
}

// Alternate frames: one of the 200 cubes, one of the live highway run (the
// iteration time). The cubes' engine is made first, so the game's engine is
// the current one its class-wide accessors find.
void BM_HighwayRunVsCubesFrame(benchmark::State& state) {
    eng::Engine cubesEngine;
    eng::WindowDriver cubes(cubesEngine);
    std::string error = cubes.open(benchWindow(true));
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    buildCubes(cubesEngine, 200);
    cubes.setBeforeSwap([] { glFinish(); });
    auto run = std::make_unique<HighwayWindowRun>();
    error = run->open(benchWindow(true));
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    run->setBeforeSwap([] { glFinish(); });
    windowtiles::place(cubes.window(), 0);
    windowtiles::place(run->window(), 1);
    // Warm-up: uploads and shader builds, then into the run (it starts at 3 s) with traffic about.
    for (int i = 0; i < 10; ++i) cubes.step();
    const auto warm = Clock::now();
    while (run->levelTime() < 6 && since(warm) < 60) run->step();
    std::vector<double> cubeFrames, runFrames, runCpu;
    double draws = 0, triangles = 0, interfaceItems = 0;
    for (auto _ : state) {
        cubeFrames.push_back(timedStep(cubes));
        const double cpu0 = threadSeconds();
        const double dt = timedStep(*run);
        runCpu.push_back(threadSeconds() - cpu0);
        runFrames.push_back(dt);
        state.SetIterationTime(dt);
        if (const eng::GlRenderer::Stats* s = run->stats()) {
            draws += s->meshDraws;
            triangles += static_cast<double>(s->meshTriangles);
            interfaceItems += s->interfaceItems;
        }
    }
    // What a frame of the run draws, on average.
    const double frames = static_cast<double>(std::max<std::size_t>(runFrames.size(), 1));
    state.counters["draws"] = draws / frames;
    state.counters["triangles"] = triangles / frames;
    state.counters["ui_items"] = interfaceItems / frames;
    // The run's own processor time per frame (game, engine and GL calls, not the GL's drawing threads).
    state.counters["cpu_ms"] = median(runCpu) * 1e3;
    const double c = median(cubeFrames), r = median(runFrames);
    reportFrames(state, runFrames);
    state.counters["cubes_median_ms"] = c * 1e3;
    state.counters["ratio"] = c > 0 ? r / c : 0;
    run.reset();
}

std::string selfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// The game binary beside the benchmarks' folder, or $OVERTAKE_BINARY.
std::string gamePath() {
    if (const char* env = std::getenv("OVERTAKE_BINARY"); env && *env) return env;
    return (std::filesystem::path(selfPath()).parent_path().parent_path() / "overtake").string();
}

pid_t launch(const std::vector<std::string>& argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Quiet: the sound library's complaints about a missing card are not the benchmark's output.
        if (std::FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        std::vector<std::string> args = argv;
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    return pid;
}

void end(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Seconds from starting the program to the first frame it shows: the centre
// of its window stops being black (a window shows black until its first swap).
double startToFirstFrame(XWindowProbe& probe, const std::vector<std::string>& argv, std::string& error) {
    const auto t0 = Clock::now();
    const pid_t pid = launch(argv);
    if (pid <= 0) {
        error = "cannot start " + argv[0];
        return -1;
    }
    unsigned long window = 0;
    double seconds = -1;
    while (since(t0) < 60) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            error = argv[0] + " ended before it showed a frame";
            return -1;
        }
        if (!window) window = probe.windowOf(pid);
        if (window) {
            const eng::TextureImage patch = probe.grab(window, 632, 352, 16, 16);
            bool drawn = false;
            for (std::size_t i = 0; i < patch.rgba.size() && !drawn; i += 4)
                drawn = patch.rgba[i] || patch.rgba[i + 1] || patch.rgba[i + 2];
            if (drawn) {
                seconds = since(t0);
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    end(pid);
    if (seconds < 0) error = argv[0] + " showed no frame within 60 s";
    return seconds;
}

// Alternate launches: a bare window's process, then the game on the highway
// (the iteration time). One unmeasured pair first warms the file cache and
// the kept GL programs in the data folder: the start of a player who has
// played before.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    XWindowProbe probe;
    if (!probe.unavailable().empty()) {
        state.SkipWithError(probe.unavailable().c_str());
        return;
    }
    const std::string data = (std::filesystem::temp_directory_path() / ("overtake-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(data);
    const std::vector<std::string> bare{selfPath(), "--bare-window"};
    const std::vector<std::string> game{gamePath(), "--level", "highway", "--data-dir", data};
    std::string error;
    if (startToFirstFrame(probe, bare, error) < 0 || startToFirstFrame(probe, game, error) < 0) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> bareStarts, gameStarts;
    for (auto _ : state) {
        const double b = startToFirstFrame(probe, bare, error);
        const double g = startToFirstFrame(probe, game, error);
        if (b < 0 || g < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        bareStarts.push_back(b);
        gameStarts.push_back(g);
        state.SetIterationTime(g);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    const double b = median(bareStarts), g = median(gameStarts);
    state.counters["median_ms"] = g * 1e3;
    state.counters["bare_median_ms"] = b * 1e3;
    state.counters["ratio"] = b > 0 ? g / b : 0;
}

BENCHMARK(BM_BareWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LitCubesFrame)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FullScreenLayerVsCubesFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_HighwayRunVsCubesFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The child of BM_ProcessStartToFirstFrame: a window that only clears and swaps.
int bareWindow() {
    eng::Engine engine;
    eng::WindowDriver driver(engine);
    if (!driver.open(benchWindow(false)).empty()) return 1;
    driver.run();
    return 0;
}

// The console report, then the two ratios against their goals.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto it = r.counters.find("ratio");
            if (it != r.counters.end()) ratios_[r.benchmark_name()] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        print("BM_HighwayRunVsCubesFrame", "frame ratio (highway run / 200 lit cubes)", 1.0);
        print("BM_ProcessStartToFirstFrame", "start-up ratio (game / bare window, to the first frame)", 1.5);
    }

private:
    void print(const std::string& prefix, const char* what, double goal) {
        for (const auto& [name, value] : ratios_)
            if (name.rfind(prefix, 0) == 0)
                std::printf("%s: %.2f (goal <= %.1f: %s)\n", what, value, goal, value <= goal ? "met" : "NOT met");
        std::fflush(stdout);
    }
    std::map<std::string, double> ratios_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bare-window") == 0) return bareWindow();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

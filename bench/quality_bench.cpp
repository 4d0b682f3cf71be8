// Frame time per graphics quality level: four live "highway" runs (the
// autopilot driving through traffic), one per level, each built at its level
// (draw distance and fog) and drawn at it (render scale, multisampling,
// shadows, particles, trails), at 1280 x 720. Their frames are measured in
// turn in the same run, so a busy machine slows all alike; the figures are
// each level's median frame and its ratio to High's. The four windows sit
// two by two, each wholly visible (WindowTiles.h). On a software GL the
// renderer leaves the render scale at 1; the second benchmark asks for it
// there anyway, to show what the scaled copy to the window costs such a GL.
// Needs a display (bench/quality_bench.sh runs it under Xvfb with two
// software-GL threads).
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/AppServices.h"
#include "BenchClock.h"
#include "HighwayWindowRun.h"
#include "WindowTiles.h"

namespace {

using benchclock::Clock;
using benchclock::since;

constexpr int kLevels = 4;
const char* const kNames[kLevels] = {"Low", "Medium", "High", "Ultra"};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void framesPerLevel(benchmark::State& state, bool scaleOnSoftwareGl) {
    eng::WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    options.sound = false;
    std::array<std::unique_ptr<HighwayWindowRun>, kLevels> runs;
    for (int level = 0; level < kLevels; ++level) {
        runs[level] = std::make_unique<HighwayWindowRun>();
        runs[level]->engine().app().setQualityLevel(level);
        const std::string error = runs[level]->open(options);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        runs[level]->setBeforeSwap([] { glFinish(); });
        windowtiles::place(runs[level]->window(), level);
        if (eng::GlRenderer* r = runs[level]->renderer()) {
            r->setRenderScaleOnSoftwareGl(scaleOnSoftwareGl);
            if (level == 0) state.SetLabel(r->softwareGl() ? "software GL" : "hardware GL");
        }
    }
    // Warm-up: uploads and shader builds, then into the run (it starts at 3 s) with traffic about.
    const auto warm = Clock::now();
    for (auto& run : runs)
        while (run->levelTime() < 6 && since(warm) < 120) run->step();

    std::array<std::vector<double>, kLevels> frames;
    std::array<double, kLevels> draws{};
    for (auto _ : state) {
        double total = 0;
        for (int level = 0; level < kLevels; ++level) {
            const auto t0 = Clock::now();
            runs[level]->step();
            const double dt = since(t0);
            frames[level].push_back(dt);
            total += dt;
            if (const eng::GlRenderer::Stats* s = runs[level]->stats()) draws[level] += s->meshDraws;
        }
        state.SetIterationTime(total);
    }
    const double high = median(frames[2]);
    for (int level = 0; level < kLevels; ++level) {
        const double m = median(frames[level]);
        const std::string name = kNames[level];
        state.counters[name + "_ms"] = m * 1000;
        state.counters[name + "_ratio"] = high > 0 ? m / high : 0;
        state.counters[name + "_draws"] = draws[level] / static_cast<double>(std::max<std::size_t>(frames[level].size(), 1));
    }
    std::printf("\nMedian frame per quality level (ratio to High)%s:\n",
                scaleOnSoftwareGl ? ", render scale on a software GL too" : "");
    for (int level = 0; level < kLevels; ++level) {
        const double m = median(frames[level]);
        std::printf("  %-6s %7.2f ms  %.2f\n", kNames[level], m * 1000, high > 0 ? m / high : 0);
    }
    std::fflush(stdout);
}

void BM_FramePerQualityLevel(benchmark::State& state) { framesPerLevel(state, false); }
void BM_FramePerQualityLevelScaledOnSoftwareGl(benchmark::State& state) { framesPerLevel(state, true); }

}  // namespace

BENCHMARK(BM_FramePerQualityLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_FramePerQualityLevelScaledOnSoftwareGl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

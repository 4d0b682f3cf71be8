// The window and the GL renderer: a bare window (clear and swap) against 200
// lit cubes drawn the way the game draws its meshes, per-frame median and
// 95th percentile, and the start-up from nothing to the first drawn frame.
// Needs a display (bench/render_bench.sh runs it under Xvfb).
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/WindowDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

eng::WindowOptions benchWindow(bool renderer) {
    eng::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.sound = false;
    o.renderer = renderer;
    return o;
}

// A camera over a 20 x 10 grid of lit, spinning cubes sharing one mesh and two materials.
void buildCubes(eng::Engine& engine, int count) {
    auto& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 12, -22});
    cam.transform().lookAt({0, 0, 4});
    auto& camera = cam.addComponent<eng::Camera>();
    camera.clearFlags = eng::CameraClearFlags::SolidColor;
    auto& sun = engine.createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<eng::Light>().type = eng::LightType::Directional;
    engine.render().settings().fog = true;

    auto mesh = eng::Mesh::box({1.2f, 1.2f, 1.2f});
    auto red = std::make_shared<eng::Material>("Red");
    red->setColor(eng::Color(0.8f, 0.2f, 0.2f));
    red->setFloat("_Glossiness", 0.6f);
    auto grey = std::make_shared<eng::Material>("Grey");
    grey->setColor(eng::Color(0.6f, 0.6f, 0.65f));
    grey->setMainTexture("asphalt");
    for (int i = 0; i < count; ++i) {
        auto& o = engine.createObject("Cube" + std::to_string(i));
        o.transform().setPosition({static_cast<float>(i % 20) * 2.0f - 19.0f, 0.6f, static_cast<float>(i / 20) * 2.5f});
        o.transform().setEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
        o.addComponent<eng::MeshFilter>(mesh);
        o.addComponent<eng::MeshRenderer>(i % 2 ? red : grey);
    }
}

void reportFrames(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["p95_ms"] = seconds[std::min(seconds.size() - 1, seconds.size() * 95 / 100)] * 1e3;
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
        const auto t0 = Clock::now();
        driver.step();
        const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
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
            const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
            state.SetIterationTime(dt);
            seconds.push_back(dt);
        }
    }
    reportFrames(state, seconds);
}

BENCHMARK(BM_BareWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LitCubesFrame)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

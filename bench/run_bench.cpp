// A whole headless run in-process: 120 s of the autopilot on "highway" in a
// car fast enough (catalogue car 2) that the traffic limit climbs to 18, with
// the autopilot dodging for the whole run. Reports simulated seconds per wall
// second and the wall time of one fixed step (a headless run has no rendering,
// sound or trace; the per-frame watch of the peak traffic is included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "content/Content.h"
#include "data/DataAssets.h"
#include "data/HelperScript.h"
#include "run/AccelerationIndicator.h"
#include "run/CarController.h"
#include "run/GamePlayController.h"
#include "run/carCamera.h"
#include "run_ui/UiGamePlay.h"
#include "shell/HeadlessRun.h"
#include "sound/SoundController.h"

namespace {

// What a fresh process starts with.
void newLaunch() {
    DataAssets::ResetStatics();
    HelperScript::ResetStatics();
    AccelerationIndicator::ResetStatics();
    CarController::ResetStatics();
    GamePlayController::ResetStatics();
    carCamera::ResetStatics();
    UiGamePlay::ResetStatics();
    SoundController::ResetStatics();
}

void highwayAutopilotRun(benchmark::State& state) {
    double simulated = 0;
    double steps = 0;
    float peakLimit = 0;
    int peakTraffic = 0;
    double distance = 0;
    double crashed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        newLaunch();
        auto engine = std::make_unique<eng::Engine>();
        registerContent(*engine);
        std::string error;
        if (!DataAssets::validateAll(*engine, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        HeadlessRun::Options options;
        options.level = "highway";
        options.car = 2;
        options.seed = 1;
        options.seconds = 120;
        options.drive = "autopilot";
        options.autopilotSeconds = 1e9;
        eng::Ref<GamePlayController> controller;
        options.afterEachFrame = [&](eng::Engine& e) {
            if (!controller) controller = e.findObjectOfType<GamePlayController>();
            if (controller) peakLimit = std::max(peakLimit, controller->TrafficLimit);
            peakTraffic = std::max(peakTraffic, e.countWithTag("trafficCar"));
        };
        HeadlessRun run(*engine, options);
        if (!run.prepare(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();

        const HeadlessRun::Summary s = run.run();

        state.PauseTiming();
        steps += static_cast<double>(s.steps);
        simulated += static_cast<double>(s.steps) * 0.02;
        distance = s.figures.distanceTravelled;
        crashed = s.figures.crashed ? 1 : 0;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["ns_per_step"] =
        benchmark::Counter(steps * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["steps"] = steps / static_cast<double>(state.iterations());
    state.counters["peak_traffic_limit"] = peakLimit;
    state.counters["peak_traffic"] = peakTraffic;
    state.counters["km"] = distance;
    state.counters["crashed"] = crashed;
}
BENCHMARK(highwayAutopilotRun)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

// A whole headless run in-process: 120 s of the autopilot on "highway" in a
// car fast enough (catalogue car 2) that the traffic limit climbs to 18, with
// the autopilot dodging for the whole run. Reports simulated seconds per wall
// second and the wall time of one fixed step (a headless run has no rendering,
// sound or trace; the per-frame watch of the peak traffic is included), the
// median of three runs against the goals at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassStateRegistry.h"
#include "platform/engine/Engine.h"
#include "content/Content.h"
#include "data/DataAssets.h"
#include "run/GamePlayController.h"
#include "shell/HeadlessRun.h"

namespace {

// What a fresh process starts with.
void newLaunch() {
    eng::ClassStateRegistry::resetAll();
}

void highwayAutopilotRun(benchmark::State& state) {
    double simulated = 0;
    double steps = 0;
    float peakLimit = 0;
    int peakTraffic = 0;
    double distance = 0;
    double crashed = 0;
    double wall = 0;  // seconds inside the runs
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

        const auto t0 = std::chrono::steady_clock::now();
        const HeadlessRun::Summary s = run.run();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        state.PauseTiming();
        steps += static_cast<double>(s.steps);
        simulated += static_cast<double>(s.steps) * 0.02;
        distance = s.figures.distanceTravelled;
        crashed = s.figures.crashed ? 1 : 0;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["us_per_step"] = steps > 0 ? wall * 1e6 / steps : 0;
    state.counters["steps"] = steps / static_cast<double>(state.iterations());
    state.counters["peak_traffic_limit"] = peakLimit;
    state.counters["peak_traffic"] = peakTraffic;
    state.counters["km"] = distance;
    state.counters["crashed"] = crashed;
}
BENCHMARK(highwayAutopilotRun)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The console report, then the median run's speed against its goals.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            auto rate = r.counters.find("sim_s_per_wall_s"), step = r.counters.find("us_per_step");
            if (rate != r.counters.end() && step != r.counters.end()) {
                rate_ = rate->second.value;
                step_ = step->second.value;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (rate_ < 0) return;
        std::printf("\nheadless highway run: %.0f simulated s per wall s (goal >= 5000: %s), %.1f us per fixed step "
                    "(goal <= 4: %s)\n",
                    rate_, rate_ >= 5000 ? "met" : "NOT met", step_, step_ <= 4 ? "met" : "NOT met");
        std::fflush(stdout);
    }

private:
    double rate_ = -1, step_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The frame loop with many objects: nanoseconds per object per frame.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

// The hooks do next to no work, so the loop mostly times the engine's dispatch.
struct ThreeHooks : eng::Component {
    float acc = 0;
    void onFixedUpdate() override { acc += 1.0f; }
    void onUpdate() override { acc += 0.5f; }
    void onLateUpdate() override { acc -= 0.25f; }
};

void BM_FrameLoop(benchmark::State& state) {
    eng::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.createObject("o" + std::to_string(i)).addComponent<ThreeHooks>();
    engine.frame(1.0 / 60);  // starts
    for (auto _ : state) engine.frame(1.0 / 60);
    // kIsRate divides iterations times n by the time, and kInvert turns that into seconds per
    // object and frame: with n = 1000, a 0.1 ms frame gives 1e-7, or 100 ns.
    state.counters["ns_per_object_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000);

}  // namespace

// Cost of one physics step on a road-like scene: fifty moving bodies among a
// few hundred static boxes laid out along z, and of a ray test over them.
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

namespace {

void buildRoad(eng::Engine& engine, int statics, int dynamics) {
    for (int i = 0; i < statics; ++i) {
        eng::GameObject& o = engine.createObject("static");
        // Road pieces, barriers and scenery, alternating across the road.
        o.transform().setPosition({static_cast<float>((i % 3) - 1) * 8.0f, 0, static_cast<float>(i / 3) * 10.0f});
        o.addComponent<eng::BoxCollider>(eng::Vec3(0), eng::Vec3(6, 1, 10));
    }
    for (int i = 0; i < dynamics; ++i) {
        eng::GameObject& o = engine.createObject("car");
        o.setTag("trafficCar");
        o.transform().setPosition({static_cast<float>(i % 4) * 2.5f - 4.0f, 1, static_cast<float>(i) * 6.0f});
        o.transform().setEulerAngles({0, static_cast<float>(i % 7) * 5.0f, 0});
        o.addComponent<eng::BoxCollider>(eng::Vec3(0), eng::Vec3(2, 1.5f, 4.5f));
        auto& body = o.addComponent<eng::Rigidbody>();
        body.velocity = {0, 0, 10.0f + static_cast<float>(i % 5)};
    }
}

void physicsStep(benchmark::State& state) {
    eng::Engine engine;
    buildRoad(engine, static_cast<int>(state.range(0)), 50);
    for (auto _ : state) engine.physics().step(0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(physicsStep)->Arg(300)->Arg(600);

void physicsRaycast(benchmark::State& state) {
    eng::Engine engine;
    buildRoad(engine, 300, 50);
    const eng::Ray ray{{0, 10, -5}, glm::normalize(eng::Vec3(0.05f, -0.3f, 1))};
    for (auto _ : state) benchmark::DoNotOptimize(engine.physics().raycast(ray, 500));
}
BENCHMARK(physicsRaycast);

}  // namespace

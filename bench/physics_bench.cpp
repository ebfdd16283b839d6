// Cost of one physics fixed step with 100 dynamic boxes on a ground, plus 20 ground-probing rays
// (what a few vehicles' worth of game-side casts look like).
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

struct BoxField {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> physics;
    std::vector<Rigidbody*> boxes;

    BoxField() {
        EngineConfig cfg;
        cfg.offline = true;
        engine = std::make_unique<Engine>(cfg);
        physics = std::make_unique<PhysicsWorld>(*engine);
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(Layers::Ground);
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>()->SetSize({100.f, 1.f, 100.f});
        // A 10 x 10 grid, every other row a second box stacked on the first.
        for (int i = 0; i < 100; ++i) {
            const int x = i % 10, z = (i / 10) % 5, level = i / 50;
            GameObject* g = GameObject::Create("Box");
            g->transform().SetPosition({x * 1.5f - 7.f, 0.5f + level * 1.02f, z * 3.f - 7.f});
            g->AddComponent<BoxCollider>();
            boxes.push_back(g->AddComponent<Rigidbody>());
        }
        for (int i = 0; i < 150; ++i) engine->Step(0.02f);  // settle
    }
    ~BoxField() {
        physics.reset();
        engine.reset();
    }
    int CastRays() {
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < 20; ++i) {
            const glm::vec3 from(static_cast<float>(i % 5) * 3.f - 6.f, 5.f, static_cast<float>(i / 5) * 3.f - 6.f);
            hits += Physics::Raycast(from, {0.f, -1.f, 0.f}, hit, 10.f) ? 1 : 0;
        }
        return hits;
    }
};

// range(0): 0 = boxes left to fall asleep, 1 = boxes kept awake (the worst case).
void BM_PhysicsFixedStep100BoxesAnd20Rays(benchmark::State& state) {
    BoxField field;
    const bool awake = state.range(0) != 0;
    for (auto _ : state) {
        if (awake)
            for (Rigidbody* rb : field.boxes) rb->WakeUp();
        field.physics->FixedStep(0.02f);
        benchmark::DoNotOptimize(field.CastRays());
    }
}
BENCHMARK(BM_PhysicsFixedStep100BoxesAnd20Rays)->ArgName("awake")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Physics20Rays(benchmark::State& state) {
    BoxField field;
    for (auto _ : state) benchmark::DoNotOptimize(field.CastRays());
}
BENCHMARK(BM_Physics20Rays)->Unit(benchmark::kMicrosecond);

}  // namespace

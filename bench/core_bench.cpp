// Engine core costs: live timed sequences and frames over many idle objects.
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Waiter : Component {
    Routine Loop() {
        for (;;) co_await Wait(1000.f);
    }
};

struct Idle : Component {};

}  // namespace

// One frame with N live sequences, all waiting (the common case: timers that haven't fired).
static void BM_FrameWithLiveRoutines(benchmark::State& state) {
    Engine e(EngineConfig{});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n / 10; ++i) {
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        for (int k = 0; k < 10; ++k) w->StartRoutine(w->Loop());
    }
    e.Step(1.f / 60.f);
    for (auto _ : state) e.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithLiveRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting and finishing sequences: each frame 1,000 routines start and 1,000 end.
static void BM_RoutineChurn(benchmark::State& state) {
    Engine e(EngineConfig{});
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    struct Local {
        static Routine OneFrame() { co_await NextFrame(); }
    };
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) w->StartRoutine(Local::OneFrame());
        e.Step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RoutineChurn)->Unit(benchmark::kMicrosecond);

// A frame over N idle objects, each with one component and a parent chain of depth 2.
static void BM_FrameIdleObjects(benchmark::State& state) {
    Engine e(EngineConfig{});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n / 2; ++i) {
        GameObject* root = GameObject::Create("idle");
        root->AddComponent<Idle>();
        GameObject::Create("child", root)->AddComponent<Idle>();
    }
    e.Step(1.f / 60.f);
    for (auto _ : state) e.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameIdleObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Instantiate and destroy: the cost of a spawned object's whole life.
static void BM_SpawnAndDestroy(benchmark::State& state) {
    Engine e(EngineConfig{});
    e.GetWorld().RegisterTemplate("thing", [](GameObject* parent) {
        GameObject* g = GameObject::Create("thing", parent);
        g->AddComponent<Idle>();
        GameObject::Create("part", g)->AddComponent<Idle>();
        return g;
    });
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Destroy(e.GetWorld().Instantiate("thing"));
        e.Step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SpawnAndDestroy)->Unit(benchmark::kMicrosecond);

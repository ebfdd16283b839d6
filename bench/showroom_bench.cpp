// Building the showroom (the menu's backdrop and truck panel) as the menu scene's first frame does,
// then the frames that dress the far trucks.
#include "content/content.h"
#include "content/menu/menu_content.h"

#include "engine/runtime/engine.h"
#include "engine/ui/ui_factory.h"

#include <benchmark/benchmark.h>

static void BM_BuildShowroom(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>(engine::EngineConfig{});
        content::Db();  // each engine loads its own; the data load is measured by BM_LoadContent
        state.ResumeTiming();
        engine::GameObject* canvas = engine::CreateCanvas("Canvas");
        content::ShowroomBuild b = content::BuildShowroom(canvas, {});
        benchmark::DoNotOptimize(b.environment);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildShowroom)->Unit(benchmark::kMillisecond);

// The frames after the first, each dressing one far truck.
static void BM_ShowroomDressingFrames(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>(engine::EngineConfig{});
        content::BuildShowroom(engine::CreateCanvas("Canvas"), {});
        e->Step(1.f / 60.f);
        state.ResumeTiming();
        for (int i = 0; i < 20; ++i) e->Step(1.f / 60.f);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowroomDressingFrames)->Unit(benchmark::kMillisecond);

// UI costs per frame: laying out and drawing the showcase canvas, one whole engine frame with
// it, text layout, and hit tests.
#include "content/showcase/ui_showcase.h"
#include "engine/input/input_state.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_system.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Member order matters: the UI system takes a pointer to input, so input is declared before it and
// outlives it.
struct UiScene {
    Engine engine{EngineConfig{}};
    InputState input;
    UiSystem ui{&input};
    UiScene() {
        input.SetScreenSize({1920, 1080});
        engine.AddSystem(&ui);
        BuildUiShowcase();
        // Three frames and one draw list are run here so that first-use work is done before a
        // benchmark starts its loop.
        for (int i = 0; i < 3; ++i) engine.Step(1.f / 60.f);
        ui.BuildDrawList({1920, 1080});
    }
};

// Nothing steps the engine between iterations, so each one builds the list for the same unchanged
// canvas. The counters are read after the loop, outside the measured time.
void BM_UiShowcaseDrawList(benchmark::State& state) {
    UiScene s;
    for (auto _ : state) {
        const UiDrawList& list = s.ui.BuildDrawList({1920, 1080});
        benchmark::DoNotOptimize(list.vertices.data());
    }
    const UiDrawList& list = s.ui.DrawList();
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["batches"] = double(list.batches.size());
    state.counters["elements"] = double(s.ui.Elements().size());
}
BENCHMARK(BM_UiShowcaseDrawList)->Unit(benchmark::kMicrosecond);

void BM_UiShowcaseFrame(benchmark::State& state) {
    UiScene s;
    for (auto _ : state) {
        s.engine.Step(1.f / 60.f);
        benchmark::DoNotOptimize(s.ui.BuildDrawList({1920, 1080}).indices.data());
    }
}
BENCHMARK(BM_UiShowcaseFrame)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
    UiScene s;
    float x = 0.f;
    for (auto _ : state) {
        // Sweeps the pointer along a slanted line, 37 pixels across per test: x goes 37, 74 and so
        // on up to 1924, then back to 0, which makes 53 different points. y falls from 1080 to 118
        // meanwhile, so the tests hit varied parts of the canvas.
        x = x > 1900.f ? 0.f : x + 37.f;
        benchmark::DoNotOptimize(s.ui.Raycast({x, 1080.f - x * 0.5f}));
    }
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutWrapped(benchmark::State& state) {
    Engine engine{EngineConfig{}};
    TextSettings ts;
    ts.fontSize = 40.f;
    ts.alignment = TextAnchor::UpperLeft;
    const Rect box{{0.f, 0.f}, {500.f, 400.f}};
    const std::string text = "Smash every truck in the arena before the timer runs out, then grab the crate.";
    // One layout before the loop, so that anything done only for the first use of this text is not
    // timed.
    LayoutText(text, box, ts);
    // The returned layout is a temporary that lives until the end of the statement, so each
    // iteration also pays for freeing it.
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(text, box, ts).quads.data());
}
BENCHMARK(BM_TextLayoutWrapped)->Unit(benchmark::kMicrosecond);

}  // namespace

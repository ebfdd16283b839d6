// Audio costs: synthesizing every game sound (what start-up pays if nothing is preloaded), each
// sound alone, and one frame of the audio system steering many sources.
//   crashfire_bench --benchmark_filter=Audio
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sounds.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_AudioSynthesizeAll(benchmark::State& state) {
    const auto names = engine::Sounds::Names();
    size_t frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (const auto& n : names) frames += engine::Sounds::Synthesize(n)->Frames();
    }
    state.counters["clips"] = static_cast<double>(names.size());
    state.counters["audio_s"] = static_cast<double>(frames) / engine::AudioClip::kSampleRate;
}
BENCHMARK(BM_AudioSynthesizeAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AudioSynthesizeOne(benchmark::State& state, std::string name) {
    float length = 0.f;
    for (auto _ : state) length = engine::Sounds::Synthesize(name)->Length();
    state.counters["audio_s"] = length;
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const auto& n : engine::Sounds::Names())
        benchmark::RegisterBenchmark(("BM_AudioSynthesize/" + n).c_str(), BM_AudioSynthesizeOne, n)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// One frame of the system with `range(0)` playing sources: what the game loop pays for audio.
void BM_AudioSystemFrame(benchmark::State& state) {
    // Its own engine: only one may exist at a time, and other benchmarks make theirs.
    engine::EngineConfig cfg;
    cfg.offline = true;
    engine::Engine e(cfg);
    engine::AudioSystem audio(e, std::make_unique<engine::NullAudioBackend>());
    std::vector<engine::GameObject*> made;
    std::vector<float> s(44100);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(0.05f * static_cast<float>(i));
    engine::AudioClip clip("tone", 44100, 1, std::move(s));
    for (int i = 0; i < state.range(0); ++i) {
        made.push_back(engine::GameObject::Create("speaker"));
        auto* src = made.back()->AddComponent<engine::AudioSource>();
        src->SetClip(&clip);
        src->SetLoop(true);
        src->SetSpatialBlend(1.f);
        src->Play();
    }
    for (auto _ : state) e.Step(1.f / 60.f);
    for (auto* g : made) e.GetWorld().DestroyImmediate(g);
}
BENCHMARK(BM_AudioSystemFrame)->Arg(8)->Arg(32)->Arg(128);

}  // namespace

// Audio costs: synthesizing every game sound (what start-up pays if nothing is preloaded), each
// sound alone, the memory the clips keep and take while made, and one frame of the audio system
// steering many sources.
//   crashfire_bench --benchmark_filter=Audio
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sounds.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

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

// Memory of the sounds: what every clip keeps once made (`kept_MB`, 16-bit) and how far the
// resident set rises while the match music is made (`making_MB`, its peak over the resident set
// before; the kernel's high-water mark is reset first). The game's allocator setting is applied,
// as its main does.
long ResidentKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return 0;
}

void BM_AudioClipMemory(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
    double kept = 0.0, making = 0.0;
    for (auto _ : state) {
        kept = 0.0;
        for (const auto& n : engine::Sounds::Names())
            kept += static_cast<double>(engine::Sounds::Synthesize(n)->Pcm()->samples.size() * sizeof(int16_t));
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = ResidentKb("VmRSS:");
        const auto music = engine::Sounds::Synthesize("music_match");
        making = static_cast<double>(ResidentKb("VmHWM:") - before) / 1024.0;
        benchmark::DoNotOptimize(music.get());
    }
    state.counters["kept_MB"] = kept / (1024.0 * 1024.0);
    state.counters["making_MB"] = making;
}
BENCHMARK(BM_AudioClipMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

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

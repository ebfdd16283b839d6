/*
 * Keeps the master volume, the pause clock and the list of enabled listeners, all in the current
 * AudioState. Readers fall back to defaults when there is no state: volume 1, not paused, time 0,
 * no listener.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_state.h"
#include "engine/core/context.h"

#include <algorithm>

namespace engine {

void AudioListener::SetVolume(float volume) { AudioState::Current().volume = std::clamp(volume, 0.f, 1.f); }

float AudioListener::Volume() {
    const AudioState* s = AudioState::TryCurrent();
    return s ? s->volume : 1.f;
}

void AudioListener::SetPause(bool paused) {
    AudioState& s = AudioState::Current();
    // A repeated pause must not move pausedAt, or the time already paused would count as played.
    if (s.paused == paused) return;
    const double now = RealTime();
    if (paused) {
        s.pausedAt = now;
    } else {
        s.pausedTotal += now - s.pausedAt;
    }
    s.paused = paused;
}

bool AudioListener::Paused() {
    const AudioState* s = AudioState::TryCurrent();
    return s && s->paused;
}

double AudioListener::RealTime() {
    Context* e = Context::TryGet();
    return e ? e->GetClock().RealTime() : 0.0;
}

double AudioListener::AudioTime() {
    const AudioState* s = AudioState::TryCurrent();
    if (!s) return 0.0;
    // Stands at pausedAt during a pause and continues from there without a jump. Paused at 10 and
    // resumed at 14, pausedTotal is 4, so real time 20 reads 16.
    return (s->paused ? s->pausedAt : RealTime()) - s->pausedTotal;
}

void AudioListener::OnEnable() {
    auto& all = AudioState::Current().listeners;
    std::erase_if(all, [](const Ref<AudioListener>& l) { return !l.Get(); });  // gone with their scenes
    all.push_back(Ref<AudioListener>(this));
}

void AudioListener::OnDisable() {
    std::erase_if(AudioState::Current().listeners,
                  [this](const Ref<AudioListener>& l) { return !l.Get() || l.Get() == this; });
}

AudioListener* AudioListener::Active() {
    const AudioState* s = AudioState::TryCurrent();
    if (!s) return nullptr;
    // With several listeners enabled, the one registered first wins.
    for (const Ref<AudioListener>& l : s->listeners)
        if (AudioListener* a = l.Get(); a && a->IsActiveAndEnabled()) return a;
    return nullptr;
}

}  // namespace engine

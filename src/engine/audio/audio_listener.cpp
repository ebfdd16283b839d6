#include "engine/audio/audio_listener.h"

#include "engine/core/context.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct ListenerState {
    float volume = 1.f;
    bool paused = false;
    const Context* clockOwner = nullptr;
    double lastReal = 0.0;     // a clock that went back means a new engine, even at the same address
    double pausedTotal = 0.0;  // real seconds spent paused on this engine
    double pausedAt = 0.0;
};

ListenerState& State() {
    static ListenerState s;
    return s;
}

// Pause bookkeeping is in the current engine's real time; a new engine starts its clock at 0.
ListenerState& Synced() {
    ListenerState& s = State();
    const Context* e = Context::TryGet();
    const double now = AudioListener::RealTime();
    if (s.clockOwner != e || now < s.lastReal) {
        s.clockOwner = e;
        s.pausedTotal = 0.0;
        s.pausedAt = now;
    }
    s.lastReal = now;
    return s;
}

}  // namespace

void AudioListener::SetVolume(float volume) { State().volume = std::clamp(volume, 0.f, 1.f); }
float AudioListener::Volume() { return State().volume; }

void AudioListener::SetPause(bool paused) {
    ListenerState& s = Synced();
    if (s.paused == paused) return;
    const double now = RealTime();
    if (paused) {
        s.pausedAt = now;
    } else {
        s.pausedTotal += now - s.pausedAt;
    }
    s.paused = paused;
}

bool AudioListener::Paused() { return State().paused; }

double AudioListener::RealTime() {
    Context* e = Context::TryGet();
    return e ? e->GetClock().RealTime() : 0.0;
}

double AudioListener::AudioTime() {
    ListenerState& s = Synced();
    const double now = RealTime();
    return (s.paused ? s.pausedAt : now) - s.pausedTotal;
}

namespace {
std::vector<Ref<AudioListener>>& EnabledListeners() {
    static std::vector<Ref<AudioListener>> listeners;
    return listeners;
}
}  // namespace

void AudioListener::OnEnable() {
    auto& all = EnabledListeners();
    std::erase_if(all, [](const Ref<AudioListener>& l) { return !l.Get(); });  // gone with their scenes
    all.push_back(Ref<AudioListener>(this));
}

void AudioListener::OnDisable() {
    std::erase_if(EnabledListeners(), [this](const Ref<AudioListener>& l) { return !l.Get() || l.Get() == this; });
}

AudioListener* AudioListener::Active() {
    if (!Context::TryGet()) return nullptr;
    for (const Ref<AudioListener>& l : EnabledListeners())
        if (AudioListener* a = l.Get(); a && a->IsActiveAndEnabled()) return a;
    return nullptr;
}

void AudioListener::ResetState() {
    ListenerState& s = State();
    s.volume = 1.f;
    s.paused = false;
    s.clockOwner = nullptr;
    s.lastReal = 0.0;
    s.pausedTotal = 0.0;
    s.pausedAt = 0.0;
}

}  // namespace engine

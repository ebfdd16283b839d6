#pragma once
// Audio's share of the running engine: the enabled sources and listeners, and the listener's
// volume and pause with the real time the pause has held the audio clock. The engine owns one, so
// a new engine starts at volume 1, unpaused, with its audio clock at 0.
#include "engine/core/context.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {

class AudioSource;
class AudioListener;

struct AudioState {
    std::vector<AudioSource*> sources;          // enabled
    std::vector<Ref<AudioListener>> listeners;  // enabled, in the order they were enabled
    float volume = 1.f;
    bool paused = false;
    double pausedTotal = 0.0;  // real seconds spent paused
    double pausedAt = 0.0;

    // The running engine's; Current throws when none runs.
    static AudioState& Current() { return Context::Get().Slot<AudioState>(); }
    static AudioState* TryCurrent() {
        Context* c = Context::TryGet();
        return c ? &c->Slot<AudioState>() : nullptr;
    }
};

}  // namespace engine

#include "packages/fx/haptics.h"

#include "engine/runtime/engine.h"

#include <algorithm>

namespace pkg::fx {

namespace {
// Per engine: the backend goes with its engine, while SDL is still up.
struct HapticsState {
    std::unique_ptr<HapticsBackend> backend;
    bool enabled = true;
    int requests = 0;
    int played = 0;
    HapticRequest last;
};

HapticsState& S() { return engine::Context::Get().Slot<HapticsState>(); }

class NullHaptics : public HapticsBackend {
public:
    bool Play(const HapticRequest&) override { return false; }
    std::string Name() const override { return "null"; }
};

HapticsBackend& Backend() {
    HapticsState& s = S();
    if (!s.backend) s.backend = engine::Engine::Get().Config().headless ? MakeNullHaptics() : MakeSdlHaptics();
    return *s.backend;
}
}  // namespace

std::unique_ptr<HapticsBackend> MakeNullHaptics() { return std::make_unique<NullHaptics>(); }

// Strengths and lengths chosen to read clearly on a phone: the impact is a hard jolt, the short
// buzz a tap, the long one a warning.
void Haptics::HeavyImpact() { Request(HapticKind::HeavyImpact, 1.f, 180); }
void Haptics::ShortVibration() { Request(HapticKind::Short, 0.5f, 80); }
void Haptics::LongVibration() { Request(HapticKind::Long, 0.8f, 500); }
void Haptics::Vibrate(float strength, int milliseconds) { Request(HapticKind::Custom, strength, milliseconds); }

void Haptics::Request(HapticKind kind, float strength, int milliseconds) {
    HapticsState& s = S();
    if (!s.enabled) return;
    s.last = {kind, std::clamp(strength, 0.f, 1.f), std::max(0, milliseconds)};
    ++s.requests;
    if (Backend().Play(s.last)) ++s.played;
}

void Haptics::SetEnabled(bool on) { S().enabled = on; }
bool Haptics::Enabled() { return S().enabled; }
int Haptics::RequestCount() { return S().requests; }
int Haptics::PlayedCount() { return S().played; }
HapticRequest Haptics::LastRequest() { return S().last; }

void Haptics::ResetCounters() {
    HapticsState& s = S();
    s.requests = 0;
    s.played = 0;
    s.last = {};
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) { S().backend = std::move(backend); }

std::string Haptics::BackendName() { return Backend().Name(); }

}  // namespace pkg::fx

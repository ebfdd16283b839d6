// Haptics on SDL: rumble on the game controllers the input layer opened, else the first haptic
// device (a phone's vibrator on Android) through SDL's haptic subsystem.
#include "engine/core/log.h"
#include "packages/fx/haptics.h"

#include <SDL.h>

#include <cstdint>

namespace pkg::fx {

namespace {

// Making one touches no SDL state; the haptic device is looked for on the first Play that no
// controller takes. It has to be destroyed while SDL is still up.
class SdlHaptics : public HapticsBackend {
public:
    // The device is closed before its subsystem, and the subsystem is quit only if this object
    // started it.
    ~SdlHaptics() override {
        if (m_device) SDL_HapticClose(m_device);
        if (m_initHaptic) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }

    bool Play(const HapticRequest& r) override {
        const auto len = static_cast<Uint32>(r.milliseconds);
        bool any = false;
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            // A heavy hit shakes the big (low) motor hardest; the small motor adds the bite.
            const auto low = static_cast<Uint16>(r.strength * 0xFFFF);
            // Strength must be within 0..1, as Haptics::Request ensures, or the cast would not fit
            // 16 bits. A heavy impact at 1 gives 65535 low and about 45874 high.
            const auto high = static_cast<Uint16>(r.strength * (r.kind == HapticKind::HeavyImpact ? 0.7f : 1.f) * 0xFFFF);
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (!SDL_IsGameController(i)) continue;
                // The loop counts device indices, but an open controller is looked up by instance
                // id; one that nobody has opened gives null and is skipped.
                SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
                if (gc && SDL_GameControllerRumble(gc, low, high, len) == 0) any = true;
            }
        }
        if (any) return true;
        SDL_Haptic* device = Device();
        return device && SDL_HapticRumblePlay(device, r.strength, len) == 0;
    }

    std::string Name() const override { return "sdl"; }

private:
    SDL_Haptic* Device() {
        if (m_device || m_looked) return m_device;
        // Set before the search, so a failed one is not repeated and logged on each request. A
        // device plugged in later is therefore not found by this backend.
        m_looked = true;
        if (!SDL_WasInit(SDL_INIT_HAPTIC)) {
            if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
                engine::Log::Info("haptics: no haptic subsystem ({})", SDL_GetError());
                return nullptr;
            }
            m_initHaptic = true;
        }
        for (int i = 0; i < SDL_NumHaptics() && !m_device; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (!h) continue;
            // The first device that can rumble is kept open; the others opened on the way are
            // closed at once.
            if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
                m_device = h;
            else
                SDL_HapticClose(h);
        }
        if (!m_device) engine::Log::Info("haptics: no vibrating device found; vibration stays off");
        return m_device;
    }

    SDL_Haptic* m_device = nullptr;
    bool m_looked = false;
    bool m_initHaptic = false;
};

}  // namespace

std::unique_ptr<HapticsBackend> MakeSdlHaptics() { return std::make_unique<SdlHaptics>(); }

}  // namespace pkg::fx

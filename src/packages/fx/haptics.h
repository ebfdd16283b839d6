#pragma once
// Vibration: a heavy impact, a short and a long buzz. Played as gamepad rumble, or on the device's
// own vibrator through SDL's haptics where there is one; otherwise nothing. Headless runs use a
// silent backend. Every request made while enabled is counted, so tests can see them. The switch,
// the counts and the backend belong to the running engine: a new engine starts enabled, at zero.
#include <memory>
#include <string>

namespace pkg::fx {

enum class HapticKind { HeavyImpact, Short, Long, Custom };

struct HapticRequest {
    HapticKind kind = HapticKind::Custom;
    float strength = 0.f;  // 0..1
    int milliseconds = 0;
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // True when some device took it.
    virtual bool Play(const HapticRequest& request) = 0;
    virtual std::string Name() const = 0;
};

// Takes nothing (headless runs, tests, machines without a vibrator).
std::unique_ptr<HapticsBackend> MakeNullHaptics();
// Gamepad rumble on every open controller, else the first SDL haptic device with rumble.
std::unique_ptr<HapticsBackend> MakeSdlHaptics();

class Haptics {
public:
    static void HeavyImpact();
    static void ShortVibration();
    static void LongVibration();
    static void Vibrate(float strength, int milliseconds);

    // The player's vibration setting; while off, requests are dropped (and not counted).
    static void SetEnabled(bool on);
    static bool Enabled();

    static int RequestCount();  // requests made while enabled
    static int PlayedCount();   // of those, the ones a device took
    static HapticRequest LastRequest();
    static void ResetCounters();

    // The backend to use (tests, the app). Until set, the first request picks one: the null backend
    // when the engine is headless, else SDL.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static std::string BackendName();

private:
    static void Request(HapticKind kind, float strength, int milliseconds);
};

}  // namespace pkg::fx

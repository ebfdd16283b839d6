#pragma once
// The local test ad network both SDKs talk to: its settings, the command-line overrides, a clock
// in real seconds (the network runs while the game's time is stopped, as on a phone), the draws of
// which loads fill, and the delayed replies. State belongs to the running engine.
//
// Replies are run on the main thread by a small object that survives scene loads; only the reward
// report comes from a worker thread, as real networks send it.
#include "packages/ads/network_settings.h"

#include "engine/core/object.h"

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace engine {
class GameObject;
}

namespace pkg::ads {

class TestNetwork {
public:
    // The running engine's network (made on first use); null without an engine.
    static TestNetwork* Current();

    void Configure(NetworkSettings settings);
    const NetworkSettings& Settings() const { return m_settings; }

    // Testing switches from the command line (`--ads-fill`, `--ads-latency`, `--offline`); they
    // outlast later Configure calls. Offline: no load fills and none reaches the network.
    void OverrideFill(std::optional<float> fill) { m_fill = fill; }
    void OverrideLatency(std::optional<float> seconds) { m_latency = seconds; }
    void SetOffline(bool offline) { m_offline = offline; }
    float Fill() const;
    float Latency() const;
    bool Offline() const { return m_offline; }

    // Real seconds since the network began.
    double Now() const { return m_now; }
    // Runs `action` on the main thread once `delay` real seconds have passed.
    void After(float delay, std::function<void()> action);
    // Advances the clock and runs what came due (the ticker calls it each frame).
    void Advance(double seconds);
    size_t PendingReplies() const { return m_pending.size(); }

    // One draw per load: true when it fills.
    bool DrawFill();
    // The next failed load's code, in the settings' order.
    ErrorCode NextFailure();
    // The next creative, in turn.
    int NextCreative();
    const Creative& CreativeAt(int index) const;

private:
    void EnsureTicker();

    struct Pending {
        double at;
        long long order;
        std::function<void()> action;
    };
    NetworkSettings m_settings;
    std::optional<float> m_fill, m_latency;
    bool m_offline = false;
    double m_now = 0.0;
    long long m_order = 0;
    std::vector<Pending> m_pending;
    std::mt19937 m_rng{7};
    size_t m_failure = 0;
    int m_creative = 0;
    engine::Ref<engine::GameObject> m_ticker;
};

}  // namespace pkg::ads

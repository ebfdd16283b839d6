/*
 * Chooses which voices of one kind may sound and computes the music's dip under loud blasts. A
 * clip's name gives its kind, the kind gives a limit, and the selection ranks that kind's
 * candidates against it. The ducker keeps its own state: a hit only starts the hold time, and the
 * gain moves when time is advanced.
 */
#include "engine/audio/voice_limits.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

VoiceCategory CategoryOfClip(std::string_view n) {
    if (n == "machine_gun") return VoiceCategory::Guns;
    if (n == "missile" || n == "explosion" || n == "prop_burst" || n == "metal_hit" || n == "glass_break" ||
        n == "vehicle_hit")
        return VoiceCategory::Blasts;
    if (n == "engine") return VoiceCategory::Engines;
    if (n.starts_with("music_")) return VoiceCategory::Music;
    return VoiceCategory::Other;
}

int VoiceLimit(VoiceCategory c) {
    switch (c) {
        case VoiceCategory::Guns: return 6;
        case VoiceCategory::Blasts: return 5;
        case VoiceCategory::Engines: return 4;
        default: return 0;
    }
}

void SelectVoices(const std::vector<VoiceCandidate>& v, int limit, std::vector<bool>& keep, std::vector<int>& order) {
    keep.assign(v.size(), limit <= 0);
    if (limit <= 0) return;
    order.resize(v.size());
    std::iota(order.begin(), order.end(), 0);
    auto weight = [&](int i) {
        const VoiceCandidate& c = v[static_cast<size_t>(i)];
        // A playing loop at 0.45 weighs 0.5625 and so holds its place against a newcomer at 0.55.
        return c.playing && c.loop ? c.gain * 1.25f : c.gain;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const float wa = weight(a), wb = weight(b);
        if (wa != wb) return wa > wb;
        return v[static_cast<size_t>(a)].id > v[static_cast<size_t>(b)].id;
    });
    const size_t n = std::min(order.size(), static_cast<size_t>(limit));
    for (size_t k = 0; k < n; ++k) keep[static_cast<size_t>(order[k])] = true;
}

void MusicDucker::Hit(float gain) {
    if (gain >= kTriggerGain) m_hold = kHoldSeconds;
}

float MusicDucker::Advance(double dt) {
    const float t = static_cast<float>(std::max(0.0, dt));
    // The target is chosen before the hold is shortened, so the step in which the hold runs out is
    // still ducked.
    const float target = m_hold > 0.0 ? kDepth : 1.f;
    m_hold = std::max(0.0, m_hold - dt);
    const float tau = target < m_gain ? kAttackSeconds : kReleaseSeconds;
    m_gain += (target - m_gain) * (1.f - std::exp(-t / tau));
    return m_gain;
}

}  // namespace engine

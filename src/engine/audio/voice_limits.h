#pragma once
// How many voices of a kind may sound at once, and the music's dip under big hits. A fight can
// start dozens of shots, blasts and engines in a second; past a few of each the mix only gets
// louder and muddier, so each kind keeps its loudest few (the newest among equals) and drops the rest.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class VoiceCategory { Other, Guns, Blasts, Engines, Music };

// The kind of a clip, by the sound's name (data/audio/sounds.json).
VoiceCategory CategoryOfClip(std::string_view clipName);
// Voices of the kind that may sound at once; 0: no limit.
int VoiceLimit(VoiceCategory category);

struct VoiceCandidate {
    uint64_t id;     // playback id: a larger id started later
    float gain;      // as it would be heard
    bool playing;    // has a device voice already
    bool loop;
};

// Marks in `keep` which of `voices` (one kind) may sound: at most `limit`, the loudest first; at
// equal gain the newest wins, so the oldest is the one stolen. A loop already playing counts a
// little louder than it is, so two engines of about the same loudness do not swap every frame.
// `keep` is resized to voices.size(); `order` is scratch space (kept to avoid allocations).
void SelectVoices(const std::vector<VoiceCandidate>& voices, int limit, std::vector<bool>& keep,
                  std::vector<int>& order);

// The music's gain under big hits: down quickly when a loud blast starts, held briefly, back up
// over about a second.
class MusicDucker {
public:
    static constexpr float kTriggerGain = 0.3f;  // a blast at least this loud (as heard) ducks
    static constexpr float kDepth = 0.4f;        // music gain while ducked (-8 dB)
    static constexpr float kHoldSeconds = 0.35f;
    static constexpr float kAttackSeconds = 0.04f;
    static constexpr float kReleaseSeconds = 0.8f;

    // A blast started at `gain`.
    void Hit(float gain);
    // Moves the gain on by `dt` real seconds; returns it.
    float Advance(double dt);
    float Gain() const { return m_gain; }

private:
    float m_gain = 1.f;
    double m_hold = 0.0;
};

}  // namespace engine

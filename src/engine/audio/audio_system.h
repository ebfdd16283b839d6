#pragma once
// The engine's audio service. Sources keep their own playback state; once a frame (after objects
// are destroyed) the system mirrors it onto the backend: it starts voices for new playbacks, stops
// the ones no source plays any more, and steers gain, pan, pitch and pause of the rest. Each kind of
// sound keeps its loudest few voices (VoiceLimit), and the music dips under loud blasts.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/voice_limits.h"
#include "engine/core/system.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Context;
class AudioSource;
class AudioListener;

struct AudioSystemOptions {
    bool headless = true;  // headless runs never open a device
    SdlMixerOptions device;
};

class AudioSystem : public System {
public:
    // Opens the device unless headless; when it cannot, logs one warning and plays silently.
    AudioSystem(Context& engine, const AudioSystemOptions& options);
    // Uses `backend` as it is (tests hand in a null or a recording backend).
    AudioSystem(Context& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system of the running engine, or null.
    static AudioSystem* Current();

    AudioBackend& Backend() { return *m_backend; }
    const char* BackendName() const { return m_backend->Name(); }
    bool Silent() const { return m_backend->Silent(); }
    int ActiveVoices() const { return static_cast<int>(m_voices.size()); }
    // The music's gain under big hits right now (1: not ducked).
    float MusicDuck() const { return m_ducker.Gain(); }

    void FrameEnd() override;

    // Gain and pan of `s` playing at `volume`, as heard by the active listener at the listener's volume.
    static VoiceParams Spatialize(const AudioSource& s, float volume);
    static VoiceParams Spatialize(const AudioSource& s, float volume, const AudioListener* listener);

private:
    struct Voice {
        uint64_t backendId;
        bool seen;
    };
    struct Pending {
        AudioSource::Voice voice;
        VoiceParams params;
        VoiceCategory category;
        bool drop;
    };
    void Register();
    // Marks the voices over their kind's limit; one-shots dropped stay dropped.
    void ApplyLimits();

    Context& m_engine;
    std::unique_ptr<AudioBackend> m_backend;
    std::unordered_map<uint64_t, Voice> m_voices;  // by source playback id
    std::vector<uint64_t> m_finished;
    std::vector<Pending> m_pending;                // this frame's voices (kept: no allocation a frame)
    std::unordered_map<uint64_t, bool> m_dropped;  // one-shots over their limit, seen this frame
    std::vector<VoiceCandidate> m_candidates;
    std::vector<int> m_candidateIndex, m_order;
    std::vector<bool> m_keep;
    MusicDucker m_ducker;
    double m_lastAudioTime = -1.0;
};

}  // namespace engine

#pragma once
// The device side of audio behind a small interface: SDL2_mixer for play, a null backend for
// headless runs and tests. Voices are started, steered and stopped from the main thread only.
#include "engine/audio/peak_limiter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class AudioClip;

struct VoiceParams {
    float gain = 1.f;   // final linear gain in [0, 1] (source, listener and distance applied)
    float pan = 0.f;    // -1 left .. +1 right
    float pitch = 1.f;  // playback rate
    bool paused = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // True when nothing reaches a speaker.
    virtual bool Silent() const = 0;

    // Starts `clip` at `offset` seconds; returns a voice id, or 0 when no channel is free.
    virtual uint64_t StartVoice(const AudioClip& clip, double offset, bool loop, const VoiceParams& p) = 0;
    virtual void UpdateVoice(uint64_t voice, const VoiceParams& p) = 0;
    // Ends a voice now (with a fade short enough not to click).
    virtual void StopVoice(uint64_t voice) = 0;
    // Lets a voice play to the end of its clip, then frees it.
    virtual void ReleaseVoice(uint64_t voice) = 0;
    // Once a frame: frees channels whose voices have ended.
    virtual void Service() {}
    virtual int ActiveVoices() const = 0;
    // The process is about to end: going away, the backend stops touching the game but leaves the
    // device for the exit to close (closing it waits out SDL's drain of two buffers, ~60 ms).
    virtual void LeaveOpenAtExit() {}
};

// Plays nothing and remembers what it was asked, so tests can look.
class NullAudioBackend : public AudioBackend {
public:
    struct VoiceRecord {
        const AudioClip* clip;
        double offset;
        bool loop;
        VoiceParams params;
    };
    const char* Name() const override { return "null"; }
    bool Silent() const override { return true; }
    uint64_t StartVoice(const AudioClip& clip, double offset, bool loop, const VoiceParams& p) override;
    void UpdateVoice(uint64_t voice, const VoiceParams& p) override;
    void StopVoice(uint64_t voice) override;
    void ReleaseVoice(uint64_t voice) override;
    int ActiveVoices() const override { return static_cast<int>(m_voices.size()); }

    const std::unordered_map<uint64_t, VoiceRecord>& Voices() const { return m_voices; }
    int Started() const { return m_started; }
    int Stopped() const { return m_stopped; }
    int Released() const { return m_released; }

private:
    std::unordered_map<uint64_t, VoiceRecord> m_voices;
    uint64_t m_next = 1;
    int m_started = 0;
    int m_stopped = 0;
    int m_released = 0;
};

struct SdlMixerOptions {
    std::string driver;  // SDL audio driver to use; empty: SDL's choice (SDL_AUDIODRIVER)
    int channels = 32;
    int bufferFrames = 1024;
    // Headroom: the summed voices are turned down by this before the limiter, so the limiter
    // only has to catch the loudest moments of a fight instead of working all the time.
    float masterGain = 0.7f;  // -3 dB
    PeakLimiterSettings limiter;
};

// Opens the audio device through SDL2_mixer; null with `error` set when it cannot.
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(const SdlMixerOptions& options, std::string& error);

}  // namespace engine

#pragma once
// A sound as PCM samples in memory: made by a synthesis recipe or read from a WAV file.
// Made as float, kept as 16-bit (interleaved when stereo): the device mixes 16-bit data anyway, so a
// float copy would only double the memory a clip takes.
// A clip may also be made on first use: it has its name (and a place to point at) from the start,
// and its samples, length and channels are made the first time any of them is asked for.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The sample data, shared so a voice on the audio thread keeps it alive while it plays.
struct ClipPcm {
    int sampleRate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<int16_t> samples;  // frames * channels, full scale 32767
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// The 16-bit value a float sample is kept as (clamped to [-1, 1], rounded), and back.
int16_t ToPcm16(float v);
inline float FromPcm16(int16_t v) { return static_cast<float>(v) / 32767.f; }

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // The samples are turned into 16-bit here (ToPcm16); the float vector is not kept.
    AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples);
    // Made by `make` on first use, once, on whichever thread asks first (others wait for it). An
    // exception from `make` leaves the clip unmade, to be tried again by the next use.
    using Maker = std::function<std::unique_ptr<AudioClip>()>;
    AudioClip(std::string name, Maker make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads a RIFF WAV file (PCM 8/16/24/32-bit or float 32, mono or stereo).
    // Throws std::runtime_error naming the file and what is wrong with it.
    static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
    static std::unique_ptr<AudioClip> ParseWav(const std::string& name, const std::vector<uint8_t>& bytes);

    // 16-bit PCM WAV of this clip (samples beyond full scale are clamped).
    std::vector<uint8_t> EncodeWav() const;
    void WriteWav(const std::filesystem::path& path) const;

    const std::string& Name() const { return m_name; }
    int SampleRate() const { return Data().sampleRate; }
    int Channels() const { return Data().channels; }
    size_t Frames() const { return Data().Frames(); }
    // Length in seconds at normal pitch.
    float Length() const;
    // The kept samples as float (a fresh vector: for checks and files, not for the frame path).
    std::vector<float> Samples() const;
    std::shared_ptr<const ClipPcm> Pcm() const {
        Data();
        return m_pcm;
    }
    // False only for a clip made on first use that nothing has used yet.
    bool IsMade() const { return m_made.load(std::memory_order_acquire); }
    // Makes a clip made on first use now (nothing for any other).
    void Make() const { Data(); }
    // Unique per clip for the life of the process (device caches key on it).
    uint64_t Serial() const { return m_serial; }

private:
    const ClipPcm& Data() const {
        if (!m_made.load(std::memory_order_acquire)) MakeNow();
        return *m_pcm;
    }
    void MakeNow() const;

    std::string m_name;
    mutable std::shared_ptr<const ClipPcm> m_pcm;  // set once, before m_made
    mutable std::atomic<bool> m_made{false};
    mutable std::once_flag m_once;
    Maker m_make;
    uint64_t m_serial;
};

}  // namespace engine

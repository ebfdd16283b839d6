#pragma once
// A sound as PCM samples in memory: made by a synthesis recipe or read from a WAV file.
// Samples are float, interleaved when stereo; the device side converts them once when first played.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The sample data, shared so a voice on the audio thread keeps it alive while it plays.
struct ClipPcm {
    int sampleRate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;  // frames * channels, nominally in [-1, 1]
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    // Reads a RIFF WAV file (PCM 8/16/24/32-bit or float 32, mono or stereo).
    // Throws std::runtime_error naming the file and what is wrong with it.
    static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
    static std::unique_ptr<AudioClip> ParseWav(const std::string& name, const std::vector<uint8_t>& bytes);

    // 16-bit PCM WAV of this clip (samples beyond full scale are clamped).
    std::vector<uint8_t> EncodeWav() const;
    void WriteWav(const std::filesystem::path& path) const;

    const std::string& Name() const { return m_name; }
    int SampleRate() const { return m_pcm->sampleRate; }
    int Channels() const { return m_pcm->channels; }
    size_t Frames() const { return m_pcm->Frames(); }
    // Length in seconds at normal pitch.
    float Length() const;
    const std::vector<float>& Samples() const { return m_pcm->samples; }
    std::shared_ptr<const ClipPcm> Pcm() const { return m_pcm; }
    // Unique per clip for the life of the process (device caches key on it).
    uint64_t Serial() const { return m_serial; }

private:
    std::string m_name;
    std::shared_ptr<const ClipPcm> m_pcm;
    uint64_t m_serial;
};

}  // namespace engine

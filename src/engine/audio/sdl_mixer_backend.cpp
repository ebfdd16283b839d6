// The SDL2_mixer backend: one mixer channel per voice. Each clip becomes a 16-bit stereo chunk
// (Mix_QuickLoad_RAW) the first time it plays. Every voice loops its chunk forever and a channel
// effect reads the chunk at the voice's own rate, so pitch can change while it plays; the effect
// also pans and ends non-looping voices, which Service() then halts.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_resampler.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr int kRate = 44100;
constexpr int kFadeMs = 12;

struct Chunk {
    std::weak_ptr<const ClipPcm> pcm;  // expired: the clip is gone, the chunk may go when idle
    std::vector<int16_t> data;         // interleaved stereo
    Mix_Chunk* chunk = nullptr;
    size_t Frames() const { return data.size() / 2; }
};

// Shared with the audio thread. Set up before the channel starts; later only the atomics change.
struct Slot {
    uint64_t voice = 0;  // main thread: 0 when free or released
    const Chunk* chunk = nullptr;
    double cursor = 0.0;  // audio thread once playing
    std::atomic<float> rate{1.f};
    std::atomic<float> gainL{1.f};
    std::atomic<float> gainR{1.f};
    std::atomic<bool> loop{false};
    std::atomic<bool> ended{false};
    bool paused = false;
};

void SDLCALL ReadVoice(int /*chan*/, void* stream, int len, void* udata) {
    Slot& s = *static_cast<Slot*>(udata);
    VoiceCursor c{s.cursor, false};
    ResampleVoice(s.chunk->data.data(), s.chunk->Frames(), c, s.rate.load(std::memory_order_relaxed),
                  s.gainL.load(std::memory_order_relaxed), s.gainR.load(std::memory_order_relaxed),
                  s.loop.load(std::memory_order_relaxed), static_cast<int16_t*>(stream), len / 4);
    s.cursor = c.position;
    if (c.ended) s.ended.store(true, std::memory_order_relaxed);
}

class SdlMixerBackend : public AudioBackend {
public:
    explicit SdlMixerBackend(int channels) {
        m_channels = Mix_AllocateChannels(channels);
        for (int i = 0; i < m_channels; ++i) m_slots.push_back(std::make_unique<Slot>());
    }
    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [serial, c] : m_chunks) Mix_FreeChunk(c->chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* Name() const override { return "sdl_mixer"; }
    bool Silent() const override { return false; }

    uint64_t StartVoice(const AudioClip& clip, double offset, bool loop, const VoiceParams& p) override {
        const Chunk* chunk = ChunkFor(clip);
        if (!chunk || chunk->Frames() == 0) return 0;
        const int ch = FreeChannel();
        if (ch < 0) return 0;
        Slot& s = *m_slots[static_cast<size_t>(ch)];
        s.voice = m_next++;
        s.chunk = chunk;
        s.cursor = std::max(0.0, offset) * kRate;
        s.loop = loop;
        s.ended = false;
        s.paused = false;
        Steer(ch, p);
        // Registered before the channel starts, so the first buffer is already ours.
        if (!Mix_RegisterEffect(ch, ReadVoice, nullptr, &s) || Mix_PlayChannel(ch, chunk->chunk, -1) < 0) {
            Mix_UnregisterAllEffects(ch);
            s.voice = 0;
            return 0;
        }
        if (p.paused) Mix_Pause(ch);
        m_byVoice[s.voice] = ch;
        return s.voice;
    }

    void UpdateVoice(uint64_t voice, const VoiceParams& p) override {
        if (auto it = m_byVoice.find(voice); it != m_byVoice.end()) Steer(it->second, p);
    }

    void StopVoice(uint64_t voice) override {
        auto it = m_byVoice.find(voice);
        if (it == m_byVoice.end()) return;
        const int ch = it->second;
        m_byVoice.erase(it);
        m_slots[static_cast<size_t>(ch)]->voice = 0;
        if (Mix_Paused(ch)) {
            Mix_HaltChannel(ch);  // a paused fade would never finish
        } else {
            Mix_FadeOutChannel(ch, kFadeMs);
        }
    }

    void ReleaseVoice(uint64_t voice) override {
        auto it = m_byVoice.find(voice);
        if (it == m_byVoice.end()) return;
        Slot& s = *m_slots[static_cast<size_t>(it->second)];
        if (s.loop) return StopVoice(voice);
        m_byVoice.erase(it);
        s.voice = 0;  // Service() halts it once the effect has read past the end
    }

    void Service() override {
        for (int ch = 0; ch < m_channels; ++ch) {
            Slot& s = *m_slots[static_cast<size_t>(ch)];
            if (!s.ended.load(std::memory_order_relaxed) || !Mix_Playing(ch)) continue;
            if (s.voice) m_byVoice.erase(s.voice);
            s.voice = 0;
            Mix_HaltChannel(ch);
        }
        DropUnusedChunks();
    }

    int ActiveVoices() const override { return static_cast<int>(m_byVoice.size()); }

private:
    void Steer(int ch, const VoiceParams& p) {
        Slot& s = *m_slots[static_cast<size_t>(ch)];
        const float pan = std::clamp(p.pan, -1.f, 1.f);
        s.gainL = std::min(1.f, 1.f - pan);
        s.gainR = std::min(1.f, 1.f + pan);
        s.rate = std::clamp(p.pitch, 0.01f, 3.f);
        Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(p.gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
        if (p.paused != s.paused && Mix_Playing(ch)) {
            if (p.paused) {
                Mix_Pause(ch);
            } else {
                Mix_Resume(ch);
            }
        }
        s.paused = p.paused;
    }

    int FreeChannel() const {
        for (int ch = 0; ch < m_channels; ++ch)
            if (!m_slots[static_cast<size_t>(ch)]->voice && !Mix_Playing(ch)) return ch;
        return -1;
    }

    const Chunk* ChunkFor(const AudioClip& clip) {
        if (auto it = m_chunks.find(clip.Serial()); it != m_chunks.end()) return it->second.get();
        auto c = std::make_unique<Chunk>();
        auto pcm = clip.Pcm();
        c->pcm = pcm;
        const size_t inFrames = pcm->Frames();
        const double step = static_cast<double>(pcm->sampleRate) / kRate;
        const size_t outFrames = static_cast<size_t>(std::floor(static_cast<double>(inFrames) / step));
        c->data.resize(outFrames * 2);
        const int chs = pcm->channels;
        for (size_t i = 0; i < outFrames; ++i) {
            // Linear resampling only matters for loaded WAVs; synthesized clips are at kRate already.
            const double pos = static_cast<double>(i) * step;
            const size_t a = static_cast<size_t>(pos);
            const size_t b = std::min(a + 1, inFrames - 1);
            const float f = static_cast<float>(pos - static_cast<double>(a));
            for (int k = 0; k < 2; ++k) {
                const int src = std::min(k, chs - 1);
                const float va = pcm->samples[a * chs + src];
                const float vb = pcm->samples[b * chs + src];
                const float v = std::clamp(va + (vb - va) * f, -1.f, 1.f);
                c->data[2 * i + k] = static_cast<int16_t>(std::lround(v * 32767.f));
            }
        }
        c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->data.data()),
                                     static_cast<Uint32>(c->data.size() * sizeof(int16_t)));
        if (!c->chunk) return nullptr;
        return m_chunks.emplace(clip.Serial(), std::move(c)).first->second.get();
    }

    void DropUnusedChunks() {
        for (auto it = m_chunks.begin(); it != m_chunks.end();) {
            const Chunk* c = it->second.get();
            bool used = !it->second->pcm.expired();
            for (int ch = 0; ch < m_channels && !used; ++ch)
                used = Mix_Playing(ch) && m_slots[static_cast<size_t>(ch)]->chunk == c;
            if (used) {
                ++it;
                continue;
            }
            Mix_FreeChunk(it->second->chunk);
            it = m_chunks.erase(it);
        }
    }

    int m_channels = 0;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::unordered_map<uint64_t, std::unique_ptr<Chunk>> m_chunks;  // by clip serial
    std::unordered_map<uint64_t, int> m_byVoice;
    uint64_t m_next = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(const SdlMixerOptions& options, std::string& error) {
    if (!options.driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    const int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (init != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, options.bufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlMixerBackend>(options.channels);
}

}  // namespace engine

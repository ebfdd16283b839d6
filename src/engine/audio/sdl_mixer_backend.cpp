// The SDL2_mixer backend. SDL_mixer only opens the device; the mix is ours: one music hook
// (Mix_HookMusic) adds every voice into a float bus, applies the master headroom and the peak
// limiter, and writes 16-bit once, so a loud fight is turned down instead of clipped. A voice reads
// its clip's own 16-bit samples (mono or stereo) at its own rate, so pitch can change while it plays;
// only a clip at another sample rate is resampled into a copy, once. Voices live in fixed slots
// shared lock-free with the audio thread; nothing there allocates.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/peak_limiter.h"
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
constexpr int kBlockFrames = 1024;  // the bus is mixed in blocks of at most this many frames

// What a voice reads: the clip's samples themselves, or a copy resampled to kRate. The chunk holds
// them, so a clip destroyed while it plays rings out; when the chunk is the only holder left and no
// slot reads it, it goes.
struct Chunk {
    std::weak_ptr<const ClipPcm> clip;
    std::shared_ptr<const ClipPcm> pcm;  // at kRate
    bool own = false;                    // pcm is the clip's own samples, not a copy
    // The clip is still alive (someone besides this chunk holds its samples).
    bool ClipAlive() const { return clip.use_count() > (own ? 1 : 0); }
    const int16_t* Data() const { return pcm->samples.data(); }
    size_t Frames() const { return pcm->Frames(); }
    int Channels() const { return pcm->channels; }
};

// Slot states. Free -> Playing by the main thread; Playing -> Stopping by the main thread;
// Playing or Stopping -> Done by the audio thread; Done -> Free by the main thread.
enum SlotState : int { kFree, kPlaying, kStopping, kDone };

struct Slot {
    std::atomic<int> state{kFree};
    uint64_t voice = 0;  // main thread: 0 when free or released
    const Chunk* chunk = nullptr;
    double cursor = 0.0;                  // audio thread once playing
    float curL = 0.f, curR = 0.f;         // audio thread: the gains it last mixed at
    std::atomic<float> rate{1.f};
    std::atomic<float> gainL{1.f};
    std::atomic<float> gainR{1.f};
    std::atomic<bool> loop{false};
    std::atomic<bool> paused{false};
};

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend(int channels, float masterGain, const PeakLimiterSettings& limiter)
        : m_slots(static_cast<size_t>(std::max(1, channels))),
          m_mix(static_cast<size_t>(kBlockFrames) * 2),
          m_limiter(limiter),
          m_master(masterGain) {
        Mix_AllocateChannels(0);
        Mix_HookMusic(&SdlMixerBackend::Fill, this);
    }
    ~SdlMixerBackend() override {
        Mix_HookMusic(nullptr, nullptr);  // returns once the audio thread is out of Fill
        if (m_leaveOpen) return;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void LeaveOpenAtExit() override { m_leaveOpen = true; }

    const char* Name() const override { return "sdl_mixer"; }
    bool Silent() const override { return false; }

    uint64_t StartVoice(const AudioClip& clip, double offset, bool loop, const VoiceParams& p) override {
        const Chunk* chunk = ChunkFor(clip);
        if (!chunk || chunk->Frames() == 0) return 0;
        Slot* s = FreeSlot();
        if (!s) return 0;
        s->voice = m_next++;
        s->chunk = chunk;
        s->cursor = std::max(0.0, offset) * kRate;
        s->loop.store(loop, std::memory_order_relaxed);
        Steer(*s, p);
        s->curL = s->gainL.load(std::memory_order_relaxed);
        s->curR = s->gainR.load(std::memory_order_relaxed);
        s->state.store(kPlaying, std::memory_order_release);  // the audio thread sees the fields above
        m_byVoice[s->voice] = s;
        return s->voice;
    }

    void UpdateVoice(uint64_t voice, const VoiceParams& p) override {
        if (auto it = m_byVoice.find(voice); it != m_byVoice.end()) Steer(*it->second, p);
    }

    void StopVoice(uint64_t voice) override {
        auto it = m_byVoice.find(voice);
        if (it == m_byVoice.end()) return;
        Slot* s = it->second;
        m_byVoice.erase(it);
        s->voice = 0;
        int playing = kPlaying;
        s->state.compare_exchange_strong(playing, kStopping, std::memory_order_acq_rel);
    }

    void ReleaseVoice(uint64_t voice) override {
        auto it = m_byVoice.find(voice);
        if (it == m_byVoice.end()) return;
        Slot* s = it->second;
        if (s->loop.load(std::memory_order_relaxed)) return StopVoice(voice);
        m_byVoice.erase(it);
        s->voice = 0;  // rings out; the audio thread marks it done at the end of its clip
    }

    void Service() override {
        for (Slot& s : m_slots) {
            if (s.state.load(std::memory_order_acquire) != kDone) continue;
            if (s.voice) m_byVoice.erase(s.voice);
            s.voice = 0;
            s.chunk = nullptr;
            s.state.store(kFree, std::memory_order_release);
        }
        DropUnusedChunks();
    }

    int ActiveVoices() const override { return static_cast<int>(m_byVoice.size()); }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int len) {
        static_cast<SdlMixerBackend*>(self)->Mix(reinterpret_cast<int16_t*>(stream), len / 4);
    }

    // Audio thread.
    void Mix(int16_t* out, int frames) {
        while (frames > 0) {
            const int n = std::min(frames, kBlockFrames);
            std::fill(m_mix.begin(), m_mix.begin() + 2 * n, 0.f);
            for (Slot& s : m_slots) MixSlot(s, n);
            for (int i = 0; i < 2 * n; ++i) m_mix[static_cast<size_t>(i)] *= m_master;
            m_limiter.Process(m_mix.data(), n);
            for (int i = 0; i < 2 * n; ++i) {
                const float v = std::clamp(m_mix[static_cast<size_t>(i)], -1.f, 1.f);
                out[i] = static_cast<int16_t>(std::lround(v * 32767.f));
            }
            out += 2 * n;
            frames -= n;
        }
    }

    void MixSlot(Slot& s, int frames) {
        const int state = s.state.load(std::memory_order_acquire);
        if (state != kPlaying && state != kStopping) return;
        if (s.paused.load(std::memory_order_relaxed) && state == kPlaying) return;
        // A stop fades out over this one block (about 23 ms: short, and no click).
        const float toL = state == kStopping ? 0.f : s.gainL.load(std::memory_order_relaxed);
        const float toR = state == kStopping ? 0.f : s.gainR.load(std::memory_order_relaxed);
        VoiceCursor c{s.cursor, false};
        if (state == kPlaying || !s.paused.load(std::memory_order_relaxed))
            MixVoice(s.chunk->Data(), s.chunk->Frames(), s.chunk->Channels(), c, s.rate.load(std::memory_order_relaxed),
                     s.curL, s.curR, toL, toR, s.loop.load(std::memory_order_relaxed), m_mix.data(), frames);
        s.cursor = c.position;
        s.curL = toL;
        s.curR = toR;
        if (state == kStopping || c.ended) s.state.store(kDone, std::memory_order_release);
    }

    void Steer(Slot& s, const VoiceParams& p) {
        const float pan = std::clamp(p.pan, -1.f, 1.f);
        const float gain = std::clamp(p.gain, 0.f, 1.f);
        s.gainL.store(gain * std::min(1.f, 1.f - pan), std::memory_order_relaxed);
        s.gainR.store(gain * std::min(1.f, 1.f + pan), std::memory_order_relaxed);
        s.rate.store(std::clamp(p.pitch, 0.01f, 3.f), std::memory_order_relaxed);
        s.paused.store(p.paused, std::memory_order_relaxed);
    }

    Slot* FreeSlot() {
        for (Slot& s : m_slots)
            if (s.state.load(std::memory_order_acquire) == kFree) return &s;
        return nullptr;
    }

    const Chunk* ChunkFor(const AudioClip& clip) {
        if (auto it = m_chunks.find(clip.Serial()); it != m_chunks.end()) return it->second.get();
        auto c = std::make_unique<Chunk>();
        auto pcm = clip.Pcm();
        c->clip = pcm;
        c->own = pcm->sampleRate == kRate;
        c->pcm = c->own ? pcm : Resampled(*pcm);
        return m_chunks.emplace(clip.Serial(), std::move(c)).first->second.get();
    }

    // Linear resampling to kRate, for loaded WAVs; synthesized clips are at kRate already.
    static std::shared_ptr<const ClipPcm> Resampled(const ClipPcm& in) {
        auto out = std::make_shared<ClipPcm>();
        out->sampleRate = kRate;
        out->channels = in.channels;
        const size_t inFrames = in.Frames();
        const double step = static_cast<double>(in.sampleRate) / kRate;
        const size_t outFrames = inFrames == 0 ? 0 : static_cast<size_t>(std::floor(static_cast<double>(inFrames) / step));
        const int chs = in.channels;
        out->samples.resize(outFrames * static_cast<size_t>(chs));
        for (size_t i = 0; i < outFrames; ++i) {
            const double pos = static_cast<double>(i) * step;
            const size_t a = static_cast<size_t>(pos);
            const size_t b = std::min(a + 1, inFrames - 1);
            const float f = static_cast<float>(pos - static_cast<double>(a));
            for (int k = 0; k < chs; ++k) {
                const float va = FromPcm16(in.samples[a * chs + k]);
                const float vb = FromPcm16(in.samples[b * chs + k]);
                out->samples[i * chs + k] = ToPcm16(va + (vb - va) * f);
            }
        }
        return out;
    }

    void DropUnusedChunks() {
        for (auto it = m_chunks.begin(); it != m_chunks.end();) {
            const Chunk* c = it->second.get();
            bool used = c->ClipAlive();
            for (const Slot& s : m_slots) {
                if (used) break;
                used = s.state.load(std::memory_order_acquire) != kFree && s.chunk == c;
            }
            if (used) {
                ++it;
                continue;
            }
            it = m_chunks.erase(it);
        }
    }

    std::vector<Slot> m_slots;
    std::vector<float> m_mix;  // audio thread
    PeakLimiter m_limiter;     // audio thread
    float m_master;
    std::unordered_map<uint64_t, std::unique_ptr<Chunk>> m_chunks;  // by clip serial
    std::unordered_map<uint64_t, Slot*> m_byVoice;
    uint64_t m_next = 1;
    bool m_leaveOpen = false;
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
    // Exactly 16-bit stereo at kRate: the bus writes that format itself.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, options.bufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlMixerBackend>(options.channels, options.masterGain, options.limiter);
}

}  // namespace engine

/*
 * Carries the playbacks of the enabled sources onto a backend once a frame. FrameEnd gathers live
 * voices into m_pending, Spatialize gives each its gain and pan, ApplyLimits marks those over
 * their category's limit, and the rest are started or updated. m_voices links playback ids to
 * backend ids; a missing id also means the playback is new, so limits and ducking have to run
 * before voices are started.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(Context& engine, const AudioSystemOptions& options) : m_engine(engine) {
    if (!options.headless) {
        std::string error;
        m_backend = OpenSdlMixerBackend(options.device, error);
        if (m_backend) {
            Log::Info("audio: device open ({})", m_backend->Name());
        } else {
            Log::Warning("audio: cannot open the audio device ({}); the game plays silently", error);
        }
    }
    // Also covers a failed open above: m_backend is not null after either constructor, and the
    // other methods use it unchecked.
    if (!m_backend) m_backend = std::make_unique<NullAudioBackend>();
    Register();
}

AudioSystem::AudioSystem(Context& engine, std::unique_ptr<AudioBackend> backend)
    : m_engine(engine), m_backend(std::move(backend)) {
    if (!m_backend) m_backend = std::make_unique<NullAudioBackend>();
    Register();
}

void AudioSystem::Register() {
    m_engine.AddSystem(this);
    m_engine.Provide<AudioSystem>(this);
}

AudioSystem::~AudioSystem() {
    // Its engine may be gone already (then so is everything it would unhook from).
    if (Context* e = Context::TryGet()) {
        e->RemoveSystem(this);
        // Clears the entry only while it still points here, so a system provided later stays
        // registered.
        if (e->Find<AudioSystem>() == this) e->Provide<AudioSystem>(nullptr);
    }
    for (auto& [id, v] : m_voices) m_backend->StopVoice(v.backendId);
}

AudioSystem* AudioSystem::Current() {
    Context* e = Context::TryGet();
    return e ? e->Find<AudioSystem>() : nullptr;
}

VoiceParams AudioSystem::Spatialize(const AudioSource& s, float volume) {
    return Spatialize(s, volume, s.SpatialBlend() > 0.f ? AudioListener::Active() : nullptr);
}

VoiceParams AudioSystem::Spatialize(const AudioSource& s, float volume, const AudioListener* listener) {
    VoiceParams p;
    p.gain = volume * AudioListener::Volume();
    const float blend = s.SpatialBlend();
    if (blend <= 0.f || !listener) return p;
    const glm::vec3 ears = listener->gameObject()->transform().Position();
    const glm::vec3 offset = s.gameObject()->transform().Position() - ears;
    const float d = glm::length(offset);
    const float minD = s.MinDistance(), maxD = s.MaxDistance();
    // Inverse-distance rolloff past the minimum distance, fading out over the last quarter to the maximum.
    float att = minD / std::max(d, minD);
    // With a maximum of 500 the fade runs from 375 to 500: at 437.5 the factor is 62.5 / 125 =
    // 0.5, and past 500 the clamp holds it at 0.
    att *= std::clamp((maxD - d) / (0.25f * maxD), 0.f, 1.f);
    // Blend mixes between no attenuation and all of it: att 0.2 at blend 0.5 gives 1 - 0.8 * 0.5 =
    // 0.6.
    p.gain *= 1.f + (att - 1.f) * blend;
    if (d > 1e-3f) {
        const glm::vec3 right = listener->gameObject()->transform().Right();
        // A source straight to the right at full blend gets 0.8, which the SDL backend turns into
        // a left gain of 0.2, so the far ear still hears it.
        p.pan = std::clamp(glm::dot(right, offset / d), -1.f, 1.f) * 0.8f * blend;
    }
    return p;
}

void AudioSystem::ApplyLimits() {
    for (Pending& q : m_pending) {
        // A one-shot dropped in an earlier frame is dropped again before candidates are gathered,
        // so it takes no place from others. Setting its flag keeps the entry through the erase in
        // FrameEnd.
        if (auto it = m_dropped.find(q.voice.id); it != m_dropped.end()) {
            it->second = true;
            q.drop = true;
        }
    }
    for (VoiceCategory c : {VoiceCategory::Guns, VoiceCategory::Blasts, VoiceCategory::Engines}) {
        const int limit = VoiceLimit(c);
        m_candidates.clear();
        m_candidateIndex.clear();
        for (size_t i = 0; i < m_pending.size(); ++i) {
            const Pending& q = m_pending[i];
            if (q.category != c || q.drop) continue;
            // A paused voice is silent but keeps its place, so it counts at its gain.
            m_candidates.push_back({q.voice.id, q.params.gain, m_voices.contains(q.voice.id), q.voice.loop});
            m_candidateIndex.push_back(static_cast<int>(i));
        }
        if (static_cast<int>(m_candidates.size()) <= limit) continue;
        SelectVoices(m_candidates, limit, m_keep, m_order);
        for (size_t k = 0; k < m_candidates.size(); ++k) {
            if (m_keep[k]) continue;
            Pending& q = m_pending[static_cast<size_t>(m_candidateIndex[k])];
            q.drop = true;
            // A loop may come back when it is louder again; a one-shot would come back mid-sound.
            if (!q.voice.loop) m_dropped[q.voice.id] = true;
        }
    }
}

void AudioSystem::FrameEnd() {
    // Both marks have to be earned again this frame; what stays unmarked is stopped or forgotten
    // further down.
    for (auto& [id, v] : m_voices) v.seen = false;
    for (auto& [id, seen] : m_dropped) seen = false;
    m_finished.clear();
    m_pending.clear();
    std::vector<AudioSource::Voice> live;
    const AudioListener* listener = nullptr;
    bool lookedForListener = false;
    for (AudioSource* s : AudioSource::EnabledSources()) {
        if (!lookedForListener && s->SpatialBlend() > 0.f) {
            listener = AudioListener::Active();  // a scene search: once a frame, not once a voice
            lookedForListener = true;
        }
        live.clear();
        s->CollectVoices(live, m_finished);
        for (const AudioSource::Voice& v : live) {
            VoiceParams p = Spatialize(*s, v.volume, listener);
            p.pitch = s->Pitch();
            p.paused = v.paused;
            m_pending.push_back({v, p, CategoryOfClip(v.clip->Name()), false});
        }
    }
    ApplyLimits();
    std::erase_if(m_dropped, [](const auto& kv) { return !kv.second; });

    // Loud blasts that start now duck the music, on the audio clock (it stands still while paused).
    for (const Pending& q : m_pending)
        if (!q.drop && q.category == VoiceCategory::Blasts && !q.voice.paused && !m_voices.contains(q.voice.id))
            m_ducker.Hit(q.params.gain);
    const double now = AudioListener::AudioTime();
    // m_lastAudioTime begins at -1, so the first frame advances the ducker by 0 and not by the
    // whole clock so far.
    const float duck = m_ducker.Advance(m_lastAudioTime < 0.0 ? 0.0 : now - m_lastAudioTime);
    m_lastAudioTime = now;

    for (Pending& q : m_pending) {
        if (q.drop) continue;
        // The gain was computed afresh this frame, so the duck factor does not pile up from frame
        // to frame.
        if (q.category == VoiceCategory::Music) q.params.gain *= duck;
        const AudioSource::Voice& v = q.voice;
        if (auto it = m_voices.find(v.id); it != m_voices.end()) {
            m_backend->UpdateVoice(it->second.backendId, q.params);
            it->second.seen = true;
        } else if (const uint64_t b = m_backend->StartVoice(*v.clip, v.position, v.loop, q.params)) {
            m_voices.emplace(v.id, Voice{b, true});
        }  // no free channel: try again next frame, further into the clip
    }
    // Has to come before the sweep below: finished voices are unseen too, and StopVoice would cut
    // off their tail.
    for (uint64_t id : m_finished) {
        if (auto it = m_voices.find(id); it != m_voices.end()) {
            m_backend->ReleaseVoice(it->second.backendId);
            m_voices.erase(it);
        }
    }
    // What is still unseen has lost its playback or was dropped by the limits. A loop stopped here
    // gets a new backend voice once it is kept again.
    std::erase_if(m_voices, [&](const auto& kv) {
        if (kv.second.seen) return false;
        m_backend->StopVoice(kv.second.backendId);
        return true;
    });
    m_backend->Service();
}

}  // namespace engine

/*
 * Tracks what each source is playing as clock arithmetic, without touching the audio device. Each
 * playback stores a position and the clock time it was valid at, and its current position follows
 * from the time passed and the pitch. Anything that changes pitch, looping, pause or clock must
 * therefore rebase the playbacks around the change. CollectVoices turns the result into a list of
 * live voices and finished ids for its caller.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_state.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {

// Shared by all sources, so an id identifies one playback across the whole process.
std::atomic<uint64_t> g_nextPlayback{1};
constexpr size_t kMaxOneShots = 16;    // a fast-firing gun steals its oldest shot
constexpr size_t kMaxFinished = 64;    // kept for the system; bounded when none reads them

std::vector<AudioSource*>& Registry() { return AudioState::Current().sources; }

}  // namespace

AudioSource::~AudioSource() {
    // The audio state may already be gone when a source is destroyed, so it is not demanded here.
    if (AudioState* s = AudioState::TryCurrent()) std::erase(s->sources, this);
}

const std::vector<AudioSource*>& AudioSource::EnabledSources() { return Registry(); }

void AudioSource::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
    // Runs on each enable, so a source that was disabled starts its clip again from the beginning.
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    std::erase(Registry(), this);
}

void AudioSource::OnDestroy() { Stop(); }

double AudioSource::Clock() const { return m_ignorePause ? AudioListener::RealTime() : AudioListener::AudioTime(); }

double AudioSource::PositionOf(const Playback& p, double now) const {
    // Holds only because Pause rebases before setting the flag. Otherwise, from position 2 at time
    // 10 with pitch 1.5, time 12 gives 5. The result may lie beyond the clip's end; callers wrap
    // or clamp it.
    if (m_paused) return p.basePos;
    return p.basePos + (now - p.baseTime) * static_cast<double>(m_pitch);
}

bool AudioSource::Finished(const Playback& p, double now) const {
    if (!p.clip) return true;
    const double len = p.clip->Length();
    // An empty clip is finished even when looping, which keeps the fmod calls after a finished
    // check from dividing by zero.
    if (len <= 0.0) return true;
    if (!p.oneShot && m_loop) return false;
    return PositionOf(p, now) >= len;
}

// Fixes the position reached so far as the new starting point. A looping 2-second clip that has
// run 5 seconds is set to 1.
void AudioSource::Rebase() {
    const double now = Clock();
    for (Playback& p : m_playbacks) {
        double pos = PositionOf(p, now);
        const double len = p.clip ? p.clip->Length() : 0.0;
        if (!p.oneShot && m_loop && len > 0.0) pos = std::fmod(pos, len);
        p.basePos = pos;
        p.baseTime = now;
    }
}

void AudioSource::Prune() {
    const double now = Clock();
    std::erase_if(m_playbacks, [&](const Playback& p) {
        if (!Finished(p, now)) return false;
        m_finished.push_back(p.id);
        return true;
    });
    // Drops the oldest ids first when nobody collects them.
    if (m_finished.size() > kMaxFinished) m_finished.erase(m_finished.begin(), m_finished.end() - kMaxFinished);
}

AudioSource::Playback AudioSource::Make(AudioClip* clip, float volumeScale, bool oneShot) const {
    return Playback{g_nextPlayback++, clip, volumeScale, oneShot, 0.0, Clock()};
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == m_clip) return;
    // One-shots play on; the new clip stays silent until Play is called.
    std::erase_if(m_playbacks, [](const Playback& p) { return !p.oneShot; });
    m_clip = clip;
}

void AudioSource::SetVolume(float v) { m_volume = std::clamp(v, 0.f, 1.f); }

void AudioSource::SetPitch(float p) {
    // Must come before the new pitch is set, or the time already played would be counted at the
    // new rate: 4 seconds at pitch 1 would jump to 8 at pitch 2.
    Rebase();
    m_pitch = std::clamp(p, 0.01f, 3.f);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == m_loop) return;
    // Removes a playback that has already ended before looping could bring it back to life. The
    // rebase then wraps the position, so a loop switched off plays just the rest of its current
    // round.
    Prune();
    Rebase();
    m_loop = loop;
}

void AudioSource::SetIgnoreListenerPause(bool b) {
    if (b == m_ignorePause) return;
    // Positions are settled on the old clock, then restarted on the new one. The two differ by the
    // total time paused, so mixing them would make playbacks jump.
    Rebase();
    m_ignorePause = b;
    const double now = Clock();
    for (Playback& p : m_playbacks) p.baseTime = now;
}

void AudioSource::SetSpatialBlend(float b) { m_spatialBlend = std::clamp(b, 0.f, 1.f); }

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    m_minDistance = std::max(0.01f, minDistance);
    m_maxDistance = std::max(m_minDistance, maxDistance);
}

void AudioSource::Play() {
    // Lets a clip that has already ended be reported as finished; one still running is cut by the
    // next line. UnPause also resumes one-shots, even when no clip is set.
    Prune();
    std::erase_if(m_playbacks, [](const Playback& p) { return !p.oneShot; });
    UnPause();
    if (!m_clip) return;
    m_playbacks.insert(m_playbacks.begin(), Make(m_clip, 1.f, false));
}

void AudioSource::Stop() {
    m_playbacks.clear();
    m_paused = false;
}

void AudioSource::Pause() {
    if (m_paused) return;
    Rebase();
    m_paused = true;
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    const double now = Clock();
    // Moves the base to now so the time spent paused is not added to the position.
    for (Playback& p : m_playbacks) p.baseTime = now;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    // Room for the most one-shots a source keeps, once, so a firing gun allocates nothing.
    if (m_playbacks.capacity() < kMaxOneShots + 1) {
        m_playbacks.reserve(kMaxOneShots + 1);
        // One prune can add up to 17 ids to the 64 kept, before trimming: 81 in all.
        m_finished.reserve(kMaxFinished + kMaxOneShots + 1);
    }
    Prune();
    size_t shots = 0;
    for (const Playback& p : m_playbacks) shots += p.oneShot;
    if (shots >= kMaxOneShots) {
        // New shots are appended, so the first one found is the oldest.
        auto oldest = std::find_if(m_playbacks.begin(), m_playbacks.end(), [](const Playback& p) { return p.oneShot; });
        m_playbacks.erase(oldest);
    }
    m_playbacks.push_back(Make(clip, std::max(0.f, volumeScale), true));
}

bool AudioSource::IsPlaying() const {
    if (m_paused) return false;
    const double now = Clock();
    return std::any_of(m_playbacks.begin(), m_playbacks.end(), [&](const Playback& p) { return !Finished(p, now); });
}

float AudioSource::PlaybackTime() const {
    const double now = Clock();
    for (const Playback& p : m_playbacks) {
        // Reports the main clip alone; one-shots do not count, and with nothing playing the result
        // is 0.
        if (p.oneShot || Finished(p, now)) continue;
        double pos = PositionOf(p, now);
        const double len = p.clip->Length();
        if (m_loop) pos = std::fmod(pos, len);
        return static_cast<float>(std::min(pos, len));
    }
    return 0.f;
}

void AudioSource::SetPlaybackTime(float seconds) {
    for (Playback& p : m_playbacks) {
        if (p.oneShot) continue;
        const double len = p.clip ? p.clip->Length() : 0.0;
        // Works while paused too, as PositionOf then returns basePos. Without looping, a seek to
        // the end leaves the playback finished.
        p.basePos = std::clamp(static_cast<double>(seconds), 0.0, len);
        p.baseTime = Clock();
        p.id = g_nextPlayback++;  // a new voice: the device seeks by starting over at the new place
    }
}

// Appends to both lists without clearing them. Ids that were cut off by Stop, Play, SetClip or a
// seek appear in neither, so being absent from both differs from having played out.
void AudioSource::CollectVoices(std::vector<Voice>& live, std::vector<uint64_t>& finished) {
    Prune();
    finished.insert(finished.end(), m_finished.begin(), m_finished.end());
    m_finished.clear();
    const double now = Clock();
    const bool held = m_paused || (!m_ignorePause && AudioListener::Paused());
    for (const Playback& p : m_playbacks) {
        double pos = PositionOf(p, now);
        // The clip cannot be null here, since Prune has just removed such playbacks.
        const double len = p.clip->Length();
        if (!p.oneShot && m_loop) pos = std::fmod(pos, len);
        // Muting only zeroes the volume; the position keeps advancing.
        const float vol = m_mute ? 0.f : m_volume * p.volumeScale;
        live.push_back(Voice{p.id, p.clip, pos, !p.oneShot && m_loop, vol, held});
    }
}

GameObject* AudioSource::PlayClipAtPoint(AudioClip* clip, const glm::vec3& position, float volume) {
    if (!clip) return nullptr;
    GameObject* g = GameObject::Create("One shot audio");
    g->transform().SetPosition(position);
    auto* s = g->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetVolume(volume);
    s->SetSpatialBlend(1.f);
    s->Play();
    // Sources play on real time whatever the time scale, so the delay is stretched when the game
    // runs fast: a 3-second clip at scale 2 gets 6.1. Below 1 the scale is ignored.
    const float scale = std::max(1.f, Context::Get().GetClock().TimeScale());
    Context::Get().GetWorld().Destroy(g, clip->Length() * scale + 0.1f);
    return g;
}

}  // namespace engine

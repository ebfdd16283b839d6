#pragma once
// Plays clips from a scene object. The playback state lives here and runs on the audio clock
// (real time that stands still while the listener is paused), so IsPlaying() is right with or
// without a device; the AudioSystem mirrors the state onto the device each frame.
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;
struct ClipPcm;
class GameObject;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    AudioClip* Clip() const { return m_clip; }
    // A different clip stops what the source was playing.
    void SetClip(AudioClip* clip);
    float Volume() const { return m_volume; }
    void SetVolume(float v);  // clamped to [0, 1]
    float Pitch() const { return m_pitch; }
    void SetPitch(float p);  // playback rate, clamped to [0.01, 3]; changes speed and pitch
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop);
    bool Mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool b) { m_playOnAwake = b; }
    bool IgnoreListenerPause() const { return m_ignorePause; }
    void SetIgnoreListenerPause(bool b);
    // 0: heard the same everywhere; 1: attenuated and panned by the listener's distance and side.
    float SpatialBlend() const { return m_spatialBlend; }
    void SetSpatialBlend(float b);
    float MinDistance() const { return m_minDistance; }
    float MaxDistance() const { return m_maxDistance; }
    void SetDistances(float minDistance, float maxDistance);

    // Starts the clip from its beginning (restarts it when already playing).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever else plays, at Volume() * volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
    // True while the clip or a one-shot is sounding (muted counts; paused does not).
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    // Position in the clip in seconds.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);

    // A temporary object that plays `clip` at `position` and removes itself when done.
    static GameObject* PlayClipAtPoint(AudioClip* clip, const glm::vec3& position, float volume = 1.f);

    // What the audio system reads each frame.
    struct Voice {
        uint64_t id;  // unique per started playback
        const AudioClip* clip;
        double position;  // seconds into the clip (wrapped when looping)
        bool loop;
        float volume;  // source volume * one-shot scale (mute applied)
        bool paused;   // held by Pause() or the listener's pause
    };
    // Live playbacks go to `live`; ones that reached their end since the last call go to `finished`
    // (so the device may let them ring out) and are forgotten.
    void CollectVoices(std::vector<Voice>& live, std::vector<uint64_t>& finished);
    // Every enabled source, in the order they were enabled.
    static const std::vector<AudioSource*>& EnabledSources();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Playback {
        uint64_t id;
        AudioClip* clip;
        float volumeScale;
        bool oneShot;
        double basePos;   // clip seconds at baseTime (not wrapped)
        double baseTime;  // on Clock()
    };

    double Clock() const;
    double PositionOf(const Playback& p, double now) const;
    bool Finished(const Playback& p, double now) const;
    // Folds elapsed time into basePos so a change of rate, clock or loop applies from now on.
    void Rebase();
    void Prune();
    Playback Make(AudioClip* clip, float volumeScale, bool oneShot) const;

    AudioClip* m_clip = nullptr;
    float m_volume = 1.f;
    float m_pitch = 1.f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;
    bool m_ignorePause = false;
    bool m_paused = false;
    float m_spatialBlend = 0.f;
    float m_minDistance = 1.f;
    float m_maxDistance = 500.f;
    std::vector<Playback> m_playbacks;  // at most one main clip (oneShot false), then one-shots
    std::vector<uint64_t> m_finished;   // ended since the system last looked
};

}  // namespace engine

#pragma once
// A running engine's sound that follows the revs: a looping clip on an AudioSource whose pitch and
// volume glide toward what SetRevs / SetThrottle ask, so gear changes bend the tone instead of
// jumping. The vehicle calls SetRevs every frame; this knows nothing of vehicles.
#include "engine/core/component.h"

namespace engine {

class AudioSource;
class AudioClip;

struct EngineHumSettings {
    float idlePitch = 0.75f;   // at revs 0
    float maxPitch = 2.1f;     // at revs 1; pitch moves exponentially in between, like an ear hears it
    float idleVolume = 0.4f;
    float fullVolume = 0.8f;   // at revs 1
    float throttleBoost = 0.15f;  // added at full throttle
    float response = 6.f;      // how fast pitch and volume catch up, per second
};

class EngineHum : public Component {
public:
    void SetRevs(float revs) { m_targetRevs = revs < 0.f ? 0.f : (revs > 1.f ? 1.f : revs); }
    float Revs() const { return m_revs; }
    void SetThrottle(float throttle) { m_throttle = throttle < 0.f ? 0.f : (throttle > 1.f ? 1.f : throttle); }
    const EngineHumSettings& Settings() const { return m_settings; }
    void SetSettings(const EngineHumSettings& s) { m_settings = s; }
    // The clip to loop (default: Sounds "engine"); set before the object wakes.
    void SetClip(AudioClip* clip) { m_clip = clip; }
    AudioSource* Source() const { return m_source; }

    // Pitch and volume at `revs` and `throttle` once settled.
    float PitchAt(float revs) const;
    float VolumeAt(float revs, float throttle) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();

    EngineHumSettings m_settings;
    AudioClip* m_clip = nullptr;
    AudioSource* m_source = nullptr;  // on this same object, so it lives as long as we do
    float m_targetRevs = 0.f;
    float m_revs = 0.f;
    float m_throttle = 0.f;
    float m_smoothedThrottle = 0.f;
};

}  // namespace engine

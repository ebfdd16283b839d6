/*
 * Turns revs and throttle into the pitch and volume of a looping source. Awake finds or adds the
 * source and sets it up, the enable hooks start and stop it, and Update moves the smoothed values
 * toward their targets before Apply writes them.
 */
#include "engine/audio/engine_hum.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sounds.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void EngineHum::Awake() {
    m_source = GetComponent<AudioSource>();
    if (!m_source) m_source = gameObject()->AddComponent<AudioSource>();
    if (!m_clip) m_clip = Sounds::Get("engine");
    m_source->SetPlayOnAwake(false);
    m_source->SetClip(m_clip);
    m_source->SetLoop(true);
    m_source->SetSpatialBlend(1.f);
    // Starts settled, so revs set before waking are heard at once without a glide up from 0.
    m_revs = m_targetRevs;
    Apply();
}

void EngineHum::OnEnable() {
    if (m_source && !m_source->IsPlaying()) m_source->Play();
}

void EngineHum::OnDisable() {
    if (m_source) m_source->Stop();
}

float EngineHum::PitchAt(float revs) const {
    // At the default settings revs 0.5 gives 0.75 * sqrt(2.8), about 1.255, below the linear
    // midpoint of 1.425.
    return m_settings.idlePitch * std::pow(m_settings.maxPitch / m_settings.idlePitch, revs);
}

float EngineHum::VolumeAt(float revs, float throttle) const {
    const float v = m_settings.idleVolume + (m_settings.fullVolume - m_settings.idleVolume) * revs;
    return std::clamp(v + m_settings.throttleBoost * throttle, 0.f, 1.f);
}

void EngineHum::Update() {
    // Exponential approach: frame-rate independent and never overshoots.
    const float k = 1.f - std::exp(-m_settings.response * Time::DeltaTime());
    m_revs += (m_targetRevs - m_revs) * k;
    m_smoothedThrottle += (m_throttle - m_smoothedThrottle) * k;
    Apply();
}

void EngineHum::Apply() {
    m_source->SetPitch(PitchAt(m_revs));
    m_source->SetVolume(VolumeAt(m_revs, m_smoothedThrottle));
}

}  // namespace engine

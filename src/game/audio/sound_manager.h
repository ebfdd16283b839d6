#pragma once
// The menu scene's interface sounds (clicks, truck bought), and the click player that survives
// scene loads.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The menu's one-shot player. The first live one registers; a copy made while another lives
// stays unregistered.
class SoundManager : public engine::Component {
public:
    inline static engine::Ref<SoundManager> instance;

    engine::Ref<engine::AudioSource> bgAudioSource;
    engine::Ref<engine::AudioSource> soundsAudioSource;
    engine::AudioClip* buttonClickClip = nullptr;
    engine::AudioClip* purchaseClip = nullptr;

    // Once on the effects source, over whatever plays; null plays nothing.
    void PlayOneShotClip(engine::AudioClip* clip);
    void StopOneShotClip();
    void SetSoundFx(float volume);
    void SetMusicFx(float volume);

    // The registered player, or null.
    static SoundManager* Instance() { return instance.Get(); }
    // The button click through the registered player (nothing without one).
    static void Click();

protected:
    void Awake() override;
};

// Clicks that play only while the settings' sound switch ("SoundFlag") is on. The newest one
// replaces an older one, and it survives scene loads.
class SoundManagerAdvanced : public engine::Component {
public:
    static SoundManagerAdvanced* Instance();

    engine::Ref<engine::AudioSource> actionSoundAudioSource;
    engine::AudioClip* buttonClickClip = nullptr;
    engine::AudioClip* claimClickClip = nullptr;

    void PlayButtonClip();
    void ClaimButtonClip();

protected:
    void Awake() override;

private:
    void PlayIfSoundOn(engine::AudioClip* clip);
    inline static engine::Ref<SoundManagerAdvanced> s_instance;
};

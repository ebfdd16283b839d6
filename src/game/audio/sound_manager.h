#pragma once
// The menu scene's interface sounds (clicks, truck bought), and the click player that survives
// scene loads.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundManager : public engine::Component {
public:
    inline static engine::Ref<SoundManager> instance;

    engine::Ref<engine::AudioSource> bgAudioSource;
    engine::Ref<engine::AudioSource> soundsAudioSource;
    engine::AudioClip* buttonClickClip = nullptr;
    engine::AudioClip* purchaseClip = nullptr;

    void PlayOneShotClip(engine::AudioClip* clip);
    void StopOneShotClip();
    void SetSoundFx(float volume);
    void SetMusicFx(float volume);

protected:
    void Awake() override;
};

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
};

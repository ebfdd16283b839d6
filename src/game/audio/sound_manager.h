#pragma once
// The menu scene's interface sounds (clicks, truck bought), and the click player that survives
// scene loads.
#include "engine/core/object.h"
#include "engine/core/singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The menu's one-shot player, one per scene: the first live one registers (one left over from an
// unloaded scene counts as gone).
class SoundManager : public engine::Singleton<SoundManager, engine::Registration::PerScene> {
public:
    engine::Ref<engine::AudioSource> bgAudioSource;
    engine::Ref<engine::AudioSource> soundsAudioSource;
    engine::AudioClip* buttonClickClip = nullptr;
    engine::AudioClip* purchaseClip = nullptr;

    // Once on the effects source, over whatever plays; null plays nothing.
    void PlayOneShotClip(engine::AudioClip* clip);
    void StopOneShotClip();
    void SetSoundFx(float volume);
    void SetMusicFx(float volume);

    // The button click through the registered player (nothing without one).
    static void Click();
};

// Clicks that play only while the settings' sound switch ("SoundFlag") is on. The newest one
// replaces an older one, and it survives scene loads.
class SoundManagerAdvanced : public engine::Singleton<SoundManagerAdvanced, engine::Registration::NewestWins> {
public:
    // The settings' sound switch, stored under this key: clicks play when it is 1 or absent. The
    // settings screens write it (SettingManager::SoundString).
    static constexpr const char* kSoundSwitchKey = "SoundFlag";

    SoundManagerAdvanced() { dontDestroyOnLoad = true; }

    engine::Ref<engine::AudioSource> actionSoundAudioSource;
    engine::AudioClip* buttonClickClip = nullptr;
    engine::AudioClip* claimClickClip = nullptr;

    void PlayButtonClip();
    void ClaimButtonClip();

private:
    void PlayIfSoundOn(engine::AudioClip* clip);
};

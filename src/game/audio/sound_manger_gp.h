#pragma once
// The gameplay scene's music and effects player: match music, the end panels' music with a win or
// fail jingle, and single effects. Clips come from the registry's PrefabsContainer.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundMangerGP : public engine::Component {
public:
    engine::Ref<engine::AudioSource> bgAudioSource;
    engine::Ref<engine::AudioSource> actionSoundAudioSource;
    float maxBgSound = 0.6f;
    bool volumeDecreasingFlag = true;

    void PlayBackGroundMusic();
    void PlayBackGroundMusicOnPanels();
    void PlayLevelWinSound();
    void PlayLevelFailSound();
    void PlayGenericSound(engine::AudioClip* clip);
    void PlayVehiclesHitSound();
    void StopBackGroundMusic();
    void FadeInOoutSoundFunc();
};

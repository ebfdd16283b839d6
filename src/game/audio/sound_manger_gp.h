#pragma once
// The gameplay scene's music and effects player: match music, the end panels' music with a win or
// fail jingle, and single effects. Clips come from the registry's PrefabsContainer.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <vector>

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
    // The fade step that is running, if any.
    engine::RoutineHandle fadeInOutCR;

    void PlayBackGroundMusic();
    void PlayBackGroundMusicOnPanels();
    void PlayLevelWinSound();
    void PlayLevelFailSound();
    // Cuts off the previous effect.
    void PlayGenericSound(engine::AudioClip* clip);
    void PlayVehiclesHitSound();
    void StopBackGroundMusic();
    // One step of 0.1 toward silence, then back toward maxBgSound; each call moves one step.
    void FadeInOoutSoundFunc();

protected:
    void Start() override;

private:
    void PlayMusic(engine::AudioClip* clip);
    void PlayJingle(const std::vector<engine::AudioClip*>& jingles);
    engine::Routine FadeStep();
};

#pragma once
// The gameplay scene's music and effects player: match music, the end panels' music with a win or
// fail jingle, and single effects. Clips come from the scene's catalogue (the registry's
// PrefabsContainer), found through GameplaySoundsHolder so this folder knows no match code.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The catalogue's clips this player plays by itself (PrefabsContainer has them as its own fields).
struct GameplaySounds {
    engine::AudioClip* bgSound = nullptr;
    engine::AudioClip* bgSoundPanels = nullptr;
    std::vector<engine::AudioClip*> levelWinSounds;
    std::vector<engine::AudioClip*> levelFailSounds;
    engine::AudioClip* vehiclesHitClip = nullptr;
};

// Implemented by the scene component that holds the catalogue (the gameplay registry); the player
// finds it in the loaded scene and reads it each time a sound starts.
class GameplaySoundsHolder {
public:
    virtual const GameplaySounds& CatalogueSounds() const = 0;

protected:
    ~GameplaySoundsHolder() = default;
};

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
    // The scene's catalogue, or null when the scene has none.
    const GameplaySounds* Catalogue();
    void PlayMusic(engine::AudioClip* clip);
    void PlayJingle(const std::vector<engine::AudioClip*>& jingles);
    engine::Routine FadeStep();

    engine::Ref<engine::Component> m_holder;
};

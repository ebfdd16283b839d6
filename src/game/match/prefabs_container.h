#pragma once
// The level and truck catalogue of this build: template names that World::Instantiate builds.
// Filled by content, never by code.
#include "game/audio/sound_manger_gp.h"

#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

// The music, jingles and hit sound (bgSound, bgSoundPanels, levelWinSounds, levelFailSounds,
// vehiclesHitClip) are the gameplay sound player's part of the catalogue.
struct PrefabsContainer : GameplaySounds {
    // Indexed by the stored truck choice; the garage stores only indexes of this list.
    std::vector<std::string> playerPrefabs;
    // Indexed by the stored level (levels 0 to 19).
    std::vector<std::string> careerModeLevels;
    std::string survivalMode;
    std::string flagsMode;
    // The arena of free drive: no enemies, no target (GameController::freeDrive).
    std::string freeDriveMode;
    // Templates dropped by a destroyed enemy (a uniform pick) and the death effects shown at a kill.
    std::vector<std::string> rewardsOnKill;
    std::vector<std::string> deathEffectsParticles;
    // Catalogue clips (engine::Sounds), null when the build has none.
    engine::AudioClip* healthPickupAudioClip = nullptr;
    engine::AudioClip* trainHitClip = nullptr;
    engine::AudioClip* flagPopClip = nullptr;
    engine::AudioClip* flagPickClip = nullptr;
};

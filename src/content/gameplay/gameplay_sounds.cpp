// The gameplay scene's clips and its music/effects player.
#include "content/gameplay/gameplay_content.h"

#include "game/audio/sound_manger_gp.h"
#include "game/match/prefabs_container.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sounds.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

namespace content {

namespace {

// Music under the match is kept below the effects, so hits and weapons stay on top.
constexpr float kMatchMusicVolume = 0.55f;

}  // namespace

void FillSoundPrefabs(PrefabsContainer& prefabs) {
    using engine::Sounds;
    prefabs.healthPickupAudioClip = Sounds::Get("pickup");
    prefabs.trainHitClip = Sounds::Get("metal_hit");
    // Music takes half a second and tens of megabytes to make; a headless run has no one to hear it.
    if (!engine::Engine::Get().Config().headless) {
        prefabs.bgSound = Sounds::Get("music_match");
        prefabs.bgSoundPanels = Sounds::Get("music_panels");
    }
    prefabs.levelWinSounds = {Sounds::Get("win"), Sounds::Get("win_2")};
    prefabs.levelFailSounds = {Sounds::Get("fail"), Sounds::Get("fail_2")};
    prefabs.vehiclesHitClip = Sounds::Get("vehicle_hit");
    prefabs.flagPopClip = Sounds::Get("flag_pop");
    prefabs.flagPickClip = Sounds::Get("flag_pick");
}

SoundMangerGP* BuildGameplaySoundManager() {
    engine::GameObject* root = engine::GameObject::Create("SoundManagerGP");
    auto* gp = root->AddComponent<SoundMangerGP>();
    gp->maxBgSound = kMatchMusicVolume;

    auto* music = engine::GameObject::Create("Music", root)->AddComponent<engine::AudioSource>();
    music->SetLoop(true);
    music->SetPlayOnAwake(false);
    gp->bgAudioSource = music;

    auto* effects = engine::GameObject::Create("Effects", root)->AddComponent<engine::AudioSource>();
    effects->SetPlayOnAwake(false);
    gp->actionSoundAudioSource = effects;
    return gp;
}

}  // namespace content

// The menu scene's sound players.
#include "content/menu/menu_content.h"

#include "game/audio/late_music.h"
#include "game/audio/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sounds.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

namespace content {

namespace {

constexpr float kMenuMusicVolume = 0.5f;

engine::AudioSource* Source(const char* name, engine::GameObject* parent) {
    auto* s = engine::GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    return s;
}

}  // namespace

void BuildMenuSounds() {
    using engine::Sounds;
    engine::GameObject* menu = engine::GameObject::Create("SoundManager");
    auto* sm = menu->AddComponent<SoundManager>();
    // The menu's loop starts as soon as it is made: the menu must be on screen at once, and a
    // headless run, with no one to hear it, never makes it.
    engine::GameObject* musicObj = engine::GameObject::Create("Music", menu);
    auto* music = musicObj->AddComponent<engine::AudioSource>();
    music->SetLoop(true);
    music->SetVolume(kMenuMusicVolume);
    music->SetPlayOnAwake(false);
    if (!engine::Engine::Get().Config().headless) {
        auto* late = musicObj->AddComponent<LateMusic>();
        late->clipName = "music_menu";
        late->source = music;
    }
    sm->bgAudioSource = music;
    sm->soundsAudioSource = Source("Effects", menu);
    sm->buttonClickClip = Sounds::Get("click");
    sm->purchaseClip = Sounds::Get("purchase");

    engine::GameObject* clicks = engine::GameObject::Create("SoundManagerAdvanced");
    auto* adv = clicks->AddComponent<SoundManagerAdvanced>();
    adv->actionSoundAudioSource = clicks->AddComponent<engine::AudioSource>();
    adv->actionSoundAudioSource->SetPlayOnAwake(false);
    adv->buttonClickClip = Sounds::Get("click");
    adv->claimClickClip = Sounds::Get("claim");
}

}  // namespace content

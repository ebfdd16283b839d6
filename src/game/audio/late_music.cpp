#include "game/audio/late_music.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sounds.h"

void LateMusic::Update() {
    engine::AudioSource* s = source.Get();
    if (!s) {
        SetEnabled(false);
        return;
    }
    // Null until made; asking starts the background making.
    engine::AudioClip* clip = engine::Sounds::TryGet(clipName);
    if (!clip) return;
    s->SetClip(clip);
    s->Play();
    SetEnabled(false);
}

/*
 * Plays interface clicks in two ways. SoundManager layers one-shots on its effects source and does
 * not look at the stored sound switch, while SoundManagerAdvanced checks the switch first and then
 * loads the clip into its source. A missing source makes each call do nothing.
 */
#include "game/audio/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"

void SoundManager::Click() {
    if (SoundManager* s = Instance()) s->PlayOneShotClip(s->buttonClickClip);
}

void SoundManager::PlayOneShotClip(engine::AudioClip* clip) {
    if (!clip) return;
    if (engine::AudioSource* src = soundsAudioSource.Get()) src->PlayOneShot(clip, 1.f);
}

void SoundManager::StopOneShotClip() {
    if (engine::AudioSource* src = soundsAudioSource.Get()) src->Stop();
}

void SoundManager::SetSoundFx(float volume) {
    if (engine::AudioSource* src = soundsAudioSource.Get()) src->SetVolume(volume);
}

void SoundManager::SetMusicFx(float volume) {
    if (engine::AudioSource* src = bgAudioSource.Get()) src->SetVolume(volume);
}

void SoundManagerAdvanced::PlayButtonClip() { PlayIfSoundOn(buttonClickClip); }
void SoundManagerAdvanced::ClaimButtonClip() { PlayIfSoundOn(claimClickClip); }

void SoundManagerAdvanced::PlayIfSoundOn(engine::AudioClip* clip) {
    // Read on every click, so a changed setting counts from the next click without any
    // notification.
    if (engine::Prefs::GetInt(kSoundSwitchKey, 1) != 1) return;
    engine::AudioSource* src = actionSoundAudioSource.Get();
    if (!src) return;
    src->SetClip(clip);
    src->Play();
}

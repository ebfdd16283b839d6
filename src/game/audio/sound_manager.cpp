#include "game/audio/sound_manager.h"

// Filled in with the sound managers.
void SoundManager::Awake() {}
void SoundManager::PlayOneShotClip(engine::AudioClip*) {}
void SoundManager::StopOneShotClip() {}
void SoundManager::SetSoundFx(float) {}
void SoundManager::SetMusicFx(float) {}

SoundManagerAdvanced* SoundManagerAdvanced::Instance() { return nullptr; }
void SoundManagerAdvanced::Awake() {}
void SoundManagerAdvanced::PlayButtonClip() {}
void SoundManagerAdvanced::ClaimButtonClip() {}

#include "game/audio/sound_manger_gp.h"

// Filled in with the sound managers.
void SoundMangerGP::PlayBackGroundMusic() {}
void SoundMangerGP::PlayBackGroundMusicOnPanels() {}
void SoundMangerGP::PlayLevelWinSound() {}
void SoundMangerGP::PlayLevelFailSound() {}
void SoundMangerGP::PlayGenericSound(engine::AudioClip*) {}
void SoundMangerGP::PlayVehiclesHitSound() {}
void SoundMangerGP::StopBackGroundMusic() {}
void SoundMangerGP::FadeInOoutSoundFunc() {}

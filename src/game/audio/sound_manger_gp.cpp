/*
 * Drives two audio sources, one for looping music and one for effects, with clips looked up in the
 * scene's catalogue each time a sound starts. The win and fail sounds use both: the music changes
 * to the panels' track while a random jingle plays as an effect. Fading is done in single steps,
 * and volumeDecreasingFlag carries the direction from one call to the next.
 */
#include "game/audio/sound_manger_gp.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"

namespace {

constexpr float kFadeStep = 0.1f;
// Ten steps of 0.1 do not add up to exactly 1 in floats; without slack a fade takes one step too many.
constexpr float kSlack = 1e-4f;

}  // namespace

const GameplaySounds* SoundMangerGP::Catalogue() {
    // The reference holds a Component, which is unrelated to GameplaySoundsHolder by type, so a
    // dynamic_cast is needed both ways. An empty reference casts to null and leads to a new
    // search.
    auto* holder = dynamic_cast<GameplaySoundsHolder*>(m_holder.Get());
    if (!holder) {
        // Kept once found: a search of the scene for every hit would cost more than the sound.
        holder = engine::FindObjectOfType<GameplaySoundsHolder>();
        m_holder = dynamic_cast<engine::Component*>(holder);
    }
    return holder ? &holder->CatalogueSounds() : nullptr;
}

void SoundMangerGP::Start() { PlayBackGroundMusic(); }

void SoundMangerGP::PlayMusic(engine::AudioClip* clip) {
    engine::AudioSource* src = bgAudioSource.Get();
    if (!src) return;
    src->SetClip(clip);
    // Needed on every start, since StopBackGroundMusic leaves the volume at 0 and a fade may have
    // left it anywhere below the maximum.
    src->SetVolume(maxBgSound);
    src->Play();
}

void SoundMangerGP::PlayBackGroundMusic() {
    if (const GameplaySounds* p = Catalogue()) PlayMusic(p->bgSound);
}

void SoundMangerGP::PlayBackGroundMusicOnPanels() {
    if (const GameplaySounds* p = Catalogue()) PlayMusic(p->bgSoundPanels);
}

void SoundMangerGP::PlayJingle(const std::vector<engine::AudioClip*>& jingles) {
    PlayBackGroundMusicOnPanels();
    // The panels' music has already started by now, so an empty list costs only the jingle.
    if (jingles.empty()) return;
    const int pick = engine::Random::Global().Range(0, static_cast<int>(jingles.size()));
    PlayGenericSound(jingles[static_cast<size_t>(pick)]);
}

void SoundMangerGP::PlayLevelWinSound() {
    if (const GameplaySounds* p = Catalogue()) PlayJingle(p->levelWinSounds);
}

void SoundMangerGP::PlayLevelFailSound() {
    if (const GameplaySounds* p = Catalogue()) PlayJingle(p->levelFailSounds);
}

void SoundMangerGP::PlayGenericSound(engine::AudioClip* clip) {
    engine::AudioSource* src = actionSoundAudioSource.Get();
    if (!src) return;
    src->SetClip(clip);
    src->Play();
}

// Shares the effects source with the jingles, so a hit during a win jingle cuts it off.
void SoundMangerGP::PlayVehiclesHitSound() {
    if (const GameplaySounds* p = Catalogue()) PlayGenericSound(p->vehiclesHitClip);
}

void SoundMangerGP::StopBackGroundMusic() {
    engine::AudioSource* src = bgAudioSource.Get();
    if (!src) return;
    src->SetVolume(0.f);
    src->Stop();
}

void SoundMangerGP::FadeInOoutSoundFunc() { fadeInOutCR = StartRoutine(FadeStep()); }

engine::Routine SoundMangerGP::FadeStep() {
    co_await engine::Wait(engine::Time::DeltaTime());
    // Fetched after the wait, because the source may have gone in the meantime.
    engine::AudioSource* src = bgAudioSource.Get();
    if (!src) co_return;
    if (volumeDecreasingFlag) {
        const float v = src->Volume() - kFadeStep;
        // From 0.6 the sixth call lands on about 0, is set to exactly 0 and turns the direction
        // round; the seventh brings 0.1.
        if (v <= kSlack) {
            src->SetVolume(0.f);
            volumeDecreasingFlag = false;
        } else {
            src->SetVolume(v);
        }
    } else {
        const float v = src->Volume() + kFadeStep;
        if (v >= maxBgSound - kSlack) {
            src->SetVolume(maxBgSound);
            volumeDecreasingFlag = true;
            StopRoutine(fadeInOutCR);
        } else {
            src->SetVolume(v);
        }
    }
}

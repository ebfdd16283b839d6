/*
 * Loads the stored choices when the panel starts and writes each new one back as it is made.
 * Quality and control setters funnel into ApplyQuality and ApplyControl, which switch the marks,
 * save the number and play the click together, so marks and stored value agree. Sound has its own
 * path and shares only the icon update with Start.
 */
#include "game/settings/settings.h"

#include "game/audio/sound_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/render/quality.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"

#include <algorithm>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

}  // namespace

void Settings::Start() {
    qualityLevel = engine::Prefs::GetInt(qualityLevelKey, 2);
    // A stored value outside 1..3 matches no case, so marks, preference and engine level stay
    // untouched; with nothing stored, the default 2 selects medium.
    switch (qualityLevel) {
        case 3: SetHighQuality(); break;
        case 2: SetMediumQuality(); break;
        case 1: SetLowQuality(); break;
        default: break;
    }
    ShowSound(engine::Prefs::GetFloat(soundKey, 0.f));
    // Steering is also the fallback: an unexpected number such as 7 lands there and is saved back
    // as 2.
    switch (engine::Prefs::GetInt(controlsKey, 0)) {
        case 1: SetTiltControl(); break;
        case 0: SetButtonsControl(); break;
        default: SetSteeringnsControl(); break;
    }
}

void Settings::ApplyQuality(int level) {
    SetActive(lowQualityImage, level == 1);
    SetActive(mediumQualityImage, level == 2);
    SetActive(highQualityImage, level == 3);
    engine::Prefs::SetInt(qualityLevelKey, level);
    // The stored levels count from 1 but the engine is given one less, so high (3) is passed as 2.
    engine::QualitySettings::SetLevel(level - 1);
    SoundManager::Click();
}

void Settings::SetLowQuality() { ApplyQuality(1); }
void Settings::SetMediumQuality() { ApplyQuality(2); }
void Settings::SetHighQuality() { ApplyQuality(3); }

void Settings::DecreaseQuality() {
    qualityLevel = std::max(1, qualityLevel - 1);
    ApplyQuality(qualityLevel);
}

void Settings::IncreaseQuality() {
    qualityLevel = std::min(3, qualityLevel + 1);
    ApplyQuality(qualityLevel);
}

void Settings::SetSound() {
    // Swaps 0 and 1. With nothing stored the default 0 counts as muted, so the first press gives
    // 1.
    const float value = 1.f - engine::Prefs::GetFloat(soundKey, 0.f);
    engine::Prefs::SetFloat(soundKey, value);
    engine::AudioListener::SetVolume(value);
    ShowSound(value);
}

void Settings::ShowSound(float value) {
    if (engine::Image* img = soundImage.Get()) img->SetSprite(value == 0.f ? soundOffSprite : soundOnSprite);
}

void Settings::ApplyControl(int choice) {
    SetActive(buttonsTick, choice == 0);
    SetActive(buttonsHover, choice == 0);
    SetActive(tiltTick, choice == 1);
    SetActive(tiltHover, choice == 1);
    SetActive(steeringTick, choice == 2);
    SetActive(steeringHover, choice == 2);
    engine::Prefs::SetInt(controlsKey, choice);
    SoundManager::Click();
}

void Settings::SetButtonsControl() { ApplyControl(0); }
void Settings::SetTiltControl() { ApplyControl(1); }
void Settings::SetSteeringnsControl() { ApplyControl(2); }

void Settings::Back() { gameObject()->SetActive(false); }

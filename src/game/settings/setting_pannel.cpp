/*
 * Applies volume, mute and quality to the engine and stores them. CurrentVolume keeps the level
 * the player chose, while Settings::soundKey holds 0 when muted, so a mute does not lose that
 * level. Opening the panel reads the store and pushes it to the slider, the listener, the quality
 * setting and the pictures. All quality changes pass through ApplyQuality.
 */
#include "game/settings/setting_pannel.h"

#include "game/settings/settings.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/render/quality.h"
#include "engine/store/store.h"
#include "engine/ui/slider.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

engine::GameObject* FirstChild(engine::GameObject* g) {
    if (!g || g->transform().ChildCount() == 0) return nullptr;
    return g->transform().GetChild(0)->gameObject();
}

}  // namespace

float SettingPannel::CurrentVolume() { return engine::Prefs::GetFloat(currentVolumeKey, 1.f); }
void SettingPannel::SetCurrentVolume(float v) { engine::Prefs::SetFloat(currentVolumeKey, v); }
int SettingPannel::CurrentQualitySettings() { return engine::Prefs::GetInt(currentQualityKey, 2); }
void SettingPannel::SetCurrentQualitySettings(int q) { engine::Prefs::SetInt(currentQualityKey, q); }

void SettingPannel::OnEnable() {
    const float volume = CurrentVolume();
    // Writes the value back so that the key exists from now on, even when the default of 1 was
    // used.
    SetCurrentVolume(volume);
    if (engine::Slider* s = volumeSlider.Get()) s->SetValueWithoutNotify(volume);
    engine::AudioListener::SetVolume(volume);
    // Going through the setters also stores the level again, so a stored value outside 0 to 2 is
    // replaced by 2.
    switch (CurrentQualitySettings()) {
        case 0: SetLow(); break;
        case 1: SetMedium(); break;
        default: SetHigh(); break;
    }
    ShowSound(engine::Prefs::GetFloat(Settings::soundKey, 1.f) != 0.f);
}

void SettingPannel::ApplyQuality(int level) {
    SetCurrentQualitySettings(level);
    engine::QualitySettings::SetLevel(level);
    // The position in the list is the level, so exactly the matching button gets its mark. Buttons
    // that are missing or have no child are skipped.
    for (size_t i = 0; i < buttonsImages.size(); ++i)
        if (engine::GameObject* mark = FirstChild(buttonsImages[i].Get()))
            mark->SetActive(static_cast<int>(i) == level);
}

void SettingPannel::SetLow() { ApplyQuality(0); }
void SettingPannel::SetMedium() { ApplyQuality(1); }
void SettingPannel::SetHigh() { ApplyQuality(2); }

void SettingPannel::ChangeVolume() {
    engine::Slider* s = volumeSlider.Get();
    if (!s) return;
    SetCurrentVolume(s->Value());
    // Audible again even while muted; the mute picture stays as it is.
    engine::AudioListener::SetVolume(s->Value());
}

// Toggles on the stored value, not on the listener. With a chosen volume of 0.7, muting stores 0
// and silences the listener; the next press stores 0.7 and restores it.
void SettingPannel::SetSound() {
    const float now = engine::Prefs::GetFloat(Settings::soundKey, 1.f);
    const float value = now == 0.f ? CurrentVolume() : 0.f;
    engine::Prefs::SetFloat(Settings::soundKey, value);
    engine::AudioListener::SetVolume(value);
    ShowSound(value != 0.f);
}

void SettingPannel::ShowSound(bool on) {
    SetActive(soundOnImage, on);
    SetActive(soundOffImage, !on);
}

// Uses the stored volume and does not read the slider.
void SettingPannel::UpdateVolume() { engine::AudioListener::SetVolume(CurrentVolume()); }

void SettingPannel::Back() { SetActive(settingsPanel, false); }

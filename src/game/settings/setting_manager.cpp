/*
 * Shows stored settings on switches, sliders and quality buttons, and writes the player's changes
 * back. The preference store is the shared state: the static getters and setters wrap it, OnEnable
 * copies it to the controls, and each handler updates it. Only the sound switch and the quality
 * buttons also act on the engine here; music, vibration, volume and sensitivity are just stored
 * for others to read.
 */
#include "game/settings/setting_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/render/quality.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// The value is set without notifying, so placing the knob from code does not set off the scroll
// bar's change handlers.
void Knob(const engine::Ref<engine::Scrollbar>& s, float v) {
    if (engine::Scrollbar* bar = s.Get()) bar->SetValueWithoutNotify(v);
}

void SliderTo(const engine::Ref<engine::Slider>& s, float v) {
    if (engine::Slider* slider = s.Get()) slider->SetValueWithoutNotify(v);
}

// The fallback is returned when no slider is assigned.
float SliderValue(const engine::Ref<engine::Slider>& s, float fallback) {
    engine::Slider* slider = s.Get();
    return slider ? slider->Value() : fallback;
}

}  // namespace

using engine::Prefs::GetFloat;
using engine::Prefs::GetInt;

// An absent key reads as switched on. Everywhere in this class 1 means on and any other value
// counts as off.
int SettingManager::GetSoundFlag() { return GetInt(SoundString, 1); }
void SettingManager::SetSoundFlag(int v) { engine::Prefs::SetInt(SoundString, v); }
int SettingManager::GetMusicFlag() { return GetInt(MusicString, 1); }
void SettingManager::SetMusicFlag(int v) { engine::Prefs::SetInt(MusicString, v); }
int SettingManager::GetVibrationFlag() { return GetInt(VibrationString, 1); }
void SettingManager::SetVibrationFlag(int v) { engine::Prefs::SetInt(VibrationString, v); }
float SettingManager::GetVolumeValue() { return GetFloat(VolumeString, 1.f); }
void SettingManager::SetVolumeValue(float v) { engine::Prefs::SetFloat(VolumeString, v); }
float SettingManager::GetSensitivityValue() { return GetFloat(SensitivityString, 1.f); }
void SettingManager::SetSensitivityValue(float v) { engine::Prefs::SetFloat(SensitivityString, v); }
int SettingManager::GetQualityLevelValue() { return GetInt(QualityString, 2); }
void SettingManager::SetQualityLevelValue(int v) { engine::Prefs::SetInt(QualityString, v); }

void SettingManager::OnEnable() {
    MarkQuality(engine::QualitySettings::GetLevel());
    Knob(soundToggle, GetSoundFlag() == 1 ? 1.f : 0.f);
    Knob(musicToggle, GetMusicFlag() == 1 ? 1.f : 0.f);
    Knob(vibrationToggle, GetVibrationFlag() == 1 ? 1.f : 0.f);
    SliderTo(volumeSlider, GetVolumeValue());
    SliderTo(sensitivitySlider, GetSensitivityValue());
    // Runs last, so the stored level decides which button looks selected, whatever level the
    // engine reports.
    MarkQuality(GetQualityLevelValue());
}

void SettingManager::MarkQuality(int level) {
    // Any level other than 0 or 1 is shown as high: 5 selects index 2. The array below must stay
    // in level order, low to high, for the index to fit. Only sprites change here; the engine's
    // level is set in SetQuality.
    const int which = level == 0 || level == 1 ? level : 2;
    const engine::Ref<engine::Image>* buttons[3] = {&lowQualityButton, &mediumQualityButton, &highQualityButton};
    for (int i = 0; i < 3; ++i)
        if (engine::Image* img = buttons[i]->Get())
            img->SetSprite(i == which ? SelectedButtonSprite : UnSelectedButtonSprite);
}

void SettingManager::ToggleSound() {
    if (GetSoundFlag() == 1) {
        Knob(soundToggle, 0.2f);
        SetSoundFlag(0);
        // Pauses the audio listener, so this switch acts at once and not only through the stored
        // flag.
        engine::AudioListener::SetPause(true);
    } else {
        Knob(soundToggle, 0.8f);
        SetSoundFlag(1);
        engine::AudioListener::SetPause(false);
    }
}

void SettingManager::ToggleVibration() {
    // Read once before the flag is written, so the knob and the new flag come from the same old
    // state.
    const bool on = GetVibrationFlag() == 1;
    Knob(vibrationToggle, on ? 0.2f : 0.8f);
    SetVibrationFlag(on ? 0 : 1);
}

void SettingManager::ToggleMusic() {
    const bool on = GetMusicFlag() == 1;
    Knob(musicToggle, on ? 0.f : 1.f);
    // Only the flag changes; no audio call is made here.
    SetMusicFlag(on ? 0 : 1);
}

// With no slider assigned, the stored value is read and written back unchanged.
void SettingManager::SetVolume() { SetVolumeValue(SliderValue(volumeSlider, GetVolumeValue())); }
void SettingManager::SetSensitivity() { SetSensitivityValue(SliderValue(sensitivitySlider, GetSensitivityValue())); }

void SettingManager::SetQuality(int qualitySettings) {
    if (qualitySettings >= 0 && qualitySettings <= 2) {
        engine::QualitySettings::SetLevel(qualitySettings);
        MarkQuality(qualitySettings);
        SetQualityLevelValue(qualitySettings);
    } else {
        // An argument outside 0 to 2 falls back to the high level, for the engine and the store
        // alike, so this method never stores an unknown level.
        engine::QualitySettings::SetLevel(2);
        SetQualityLevelValue(2);
    }
}

// Hides both menu panels while the settings are open; CloseSettingsPanel does the exact reverse.
// Unassigned panels are skipped.
void SettingManager::OpenSettingsPanel() {
    SetActive(TimeManagerPanel, false);
    SetActive(MainMenuPanel, false);
    SetActive(SettingsPanel, true);
}

void SettingManager::CloseSettingsPanel() {
    SetActive(TimeManagerPanel, true);
    SetActive(MainMenuPanel, true);
    SetActive(SettingsPanel, false);
}

void SettingManager::OpenWifiSettings() {}
void SettingManager::OpenDataSettings() {}

#pragma once
// A settings screen of switches (sound, music, vibration), two sliders (volume, sensitivity) and
// three quality buttons, with the panel switch to and from the main menu. Its stored values are
// read by others through the class-wide getters (the click player reads the sound switch).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/audio/sound_manager.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
class Scrollbar;
class Slider;
struct Sprite;
}  // namespace engine

class SettingManager : public engine::Component {
public:
    inline static const std::string VolumeString = "VolumeValue";
    inline static const std::string MusicString = "MusicFlag";
    inline static const std::string SoundString = SoundManagerAdvanced::kSoundSwitchKey;
    inline static const std::string VibrationString = "VibrationFlag";
    inline static const std::string SensitivityString = "SensitivityValue";
    inline static const std::string QualityString = "QualityLevelValue";

    using Obj = engine::Ref<engine::GameObject>;
    Obj MainMenuPanel, SettingsPanel, TimeManagerPanel;
    // Switches drawn as scroll bars: the value 0..1 is where the knob sits.
    engine::Ref<engine::Scrollbar> soundToggle, musicToggle, vibrationToggle;
    engine::Ref<engine::Slider> volumeSlider, sensitivitySlider;
    engine::Ref<engine::Image> highQualityButton, mediumQualityButton, lowQualityButton;
    std::shared_ptr<engine::Sprite> SelectedButtonSprite, UnSelectedButtonSprite;

    static int GetSoundFlag();  // 1 when absent
    static void SetSoundFlag(int v);
    static int GetMusicFlag();
    static void SetMusicFlag(int v);
    static int GetVibrationFlag();
    static void SetVibrationFlag(int v);
    static float GetVolumeValue();  // 1 when absent
    static void SetVolumeValue(float v);
    static float GetSensitivityValue();
    static void SetSensitivityValue(float v);
    static int GetQualityLevelValue();  // 2 when absent
    static void SetQualityLevelValue(int v);

    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    // Bound to the sliders: store their values.
    void SetVolume();
    void SetSensitivity();
    void SetQuality(int qualitySettings);
    void OpenSettingsPanel();
    void CloseSettingsPanel();
    // The phone's network settings; nothing to open on this platform.
    void OpenWifiSettings();
    void OpenDataSettings();

protected:
    void OnEnable() override;

private:
    void MarkQuality(int level);
};

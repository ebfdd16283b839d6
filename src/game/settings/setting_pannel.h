#pragma once
// A settings panel with a volume slider, a mute button and three quality buttons. It re-applies
// the stored volume and quality each time it opens.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

class SettingPannel : public engine::Component {
public:
    inline static const std::string currentVolumeKey = "CurrentVolume";
    inline static const std::string currentQualityKey = "CurrentQualitySettings";

    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::Slider> volumeSlider;
    // The quality buttons, low, medium, high; child 0 of each is its selection mark.
    std::vector<engine::Ref<engine::GameObject>> buttonsImages;
    engine::Ref<engine::GameObject> soundOnImage, soundOffImage;

    static float CurrentVolume();  // 1 when absent
    static void SetCurrentVolume(float v);
    static int CurrentQualitySettings();  // 2 when absent
    static void SetCurrentQualitySettings(int q);

    void SetSound();
    // Bound to the volume slider.
    void ChangeVolume();
    void UpdateVolume();
    void SetLow();
    void SetMedium();
    void SetHigh();
    void Back();

protected:
    void OnEnable() override;

private:
    void ApplyQuality(int level);
    void ShowSound(bool on);
};

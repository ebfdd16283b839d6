#pragma once
// The menu's settings panel: graphics quality (three buttons and a step down / up), the sound
// on/off button and the truck's control type. Every choice is stored at once.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

class Settings : public engine::Component {
public:
    inline static const std::string qualityLevelKey = "QualityLevel";  // 1 low, 2 medium, 3 high
    inline static const std::string soundKey = "Sound";                // 0 muted, else the volume
    inline static const std::string controlsKey = "Controls";          // 0 buttons, 1 tilt, 2 wheel

    using Obj = engine::Ref<engine::GameObject>;
    // Selection marks of the three quality buttons.
    Obj lowQualityImage, mediumQualityImage, highQualityImage;
    // Two highlight objects per control choice.
    Obj buttonsTick, buttonsHover, tiltTick, tiltHover, steeringTick, steeringHover;
    engine::Ref<engine::Image> soundImage;
    std::shared_ptr<engine::Sprite> soundOnSprite, soundOffSprite;
    // What DecreaseQuality and IncreaseQuality step from (1..3); the three set buttons leave it.
    int qualityLevel = 2;

    void SetLowQuality();
    void SetMediumQuality();
    void SetHighQuality();
    void DecreaseQuality();
    void IncreaseQuality();
    void SetSound();
    void SetButtonsControl();
    void SetTiltControl();
    void SetSteeringnsControl();
    void Back();

protected:
    void Start() override;

private:
    void ApplyQuality(int level);  // 1..3
    void ApplyControl(int choice);  // 0..2
    void ShowSound(float value);
};

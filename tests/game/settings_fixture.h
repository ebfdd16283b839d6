#pragma once
// The settings controllers on bare objects: marks, pictures and widgets made the way the panel
// builds them, quality and volume reset around each test.
#include "support/engine_fixture.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/render/quality.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"

#include "packages/vehicle/vehicle_settings.h"

#include <memory>
#include <string>

namespace settings_testing {

class SettingsTest : public testing_support::EngineTest {
protected:
    static engine::GameObject* Obj(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine::GameObject::Create(name, parent);
    }
    // A button object whose child 0 is its selection mark.
    static engine::GameObject* Marked(const std::string& name) {
        engine::GameObject* b = Obj(name);
        Obj("Mark", b);
        Obj("Label", b);
        return b;
    }
    static bool MarkShown(const engine::Ref<engine::GameObject>& button) {
        return button->transform().GetChild(0)->gameObject()->ActiveSelf();
    }
    static engine::Slider* MakeSlider() { return Obj("Slider")->AddComponent<engine::Slider>(); }
    static engine::Scrollbar* MakeSwitch() { return Obj("Switch")->AddComponent<engine::Scrollbar>(); }
    static engine::Image* MakeImage() { return Obj("Image")->AddComponent<engine::Image>(); }
    static std::shared_ptr<engine::Sprite> MakeSprite() { return std::make_shared<engine::Sprite>(); }
};

}  // namespace settings_testing

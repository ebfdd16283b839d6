#pragma once
// The truck's rocket and shield kit, worked from HUD buttons: a rocket button that stays up for 10
// s once offered and fires one straight rocket, and a shield button that raises the shield for the
// shield timer's 10 s.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>

namespace engine {
class GameObject;
}

class CarController : public engine::Component {
public:
    static constexpr float kRocketWindow = 10.f;

    // The shield object, carrying the `ShieldController` timer.
    engine::Ref<engine::GameObject> Shield;
    // Template of the rocket (a `rocketController`).
    std::string rocket;
    engine::Ref<engine::GameObject> rocketinstiatepos;
    engine::Ref<engine::GameObject> lookat;
    bool IsSheildActive = false;
    engine::Ref<engine::GameObject> RocketButton;
    engine::Ref<engine::GameObject> ShieldButton;
    bool HasRocket = false;
    float rocketTime = kRocketWindow;
    // The last rocket fired.
    engine::Ref<engine::GameObject> lastRocket;

    void showRocketButton();
    void HideRocketButton();
    void FireRocket();
    void showShieldButton();
    void HideShieldButton();
    void ActiveShield();
    void isSheild();

protected:
    void Start() override;
    void Update() override;
};

// The stunts the gameplay controller performs on the player truck, and their HUD.
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"

#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/wheel_collider.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/constant_force.h"
#include "engine/ui/animator.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// The star reveal under a banner is told to finish (and reset for its next showing) by this flag.
void SetStarsEnd(const engine::Ref<engine::GameObject>& banner, bool end) {
    // The search passes true to take in inactive objects, since HideActionUi clears the flag after
    // it has switched the banner off.
    if (engine::GameObject* b = banner.Get())
        if (auto* stars = b->GetComponentInChildren<engine::Animator>(true)) stars->SetBool("end", end);
}

}  // namespace

// The flag must be set before UpdateStuntUi, which reads it to hide the stunt buttons. The value
// becomes the torque around the truck's own Y axis, so its sign sets the direction of the turn
// although the kind passed is the right-hand one.
void GameController::FlatSpin(int value) {
    inStuntState = true;
    UpdateStuntUi();
    StartRoutine(PerformingStunt(value, StuntType::RightFlatSpin));
}

void GameController::BarrelRoll(int value) {
    inStuntState = true;
    UpdateStuntUi();
    StartRoutine(PerformingStunt(value, StuntType::RightBarrelRoll));
}

void GameController::Flip(int value) {
    inStuntState = true;
    UpdateStuntUi();
    StartRoutine(PerformingStunt(value, StuntType::BackFlip));
}

void GameController::AddRotation(int) {}

// The six buttons show exactly when no stunt is running, so call this after each change of
// inStuntState.
void GameController::UpdateStuntUi() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const UI& ui = reg->ui;
    for (const auto* b : {&ui.frontFlipButton, &ui.backFlipButton, &ui.rightBarrelRollButton, &ui.leftBarrelRollButton,
                          &ui.rightFlatSpinButton, &ui.leftFlatSpinButton})
        SetActive(*b, !inStuntState);
}

bool GameController::AnyWheelGrounded() {
    // The wheels are collected once and then reused. If there is no truck yet the list stays
    // empty, and the next call searches again.
    if (wheelColliders.empty())
        if (GameObjectsContainer* reg = GameObjectsContainer::Instance())
            if (engine::GameObject* truck = reg->player.Get())
                for (auto* w : truck->GetComponentsInChildren<pkg::vehicle::WheelCollider>(true))
                    wheelColliders.emplace_back(w);
    for (const auto& w : wheelColliders)
        if (const pkg::vehicle::WheelCollider* wc = w.Get(); wc && wc->IsGrounded()) return true;
    return false;
}

// Runs one stunt in three stages: move the centre of mass and switch the torque on, wait and undo
// both, then wait for landing if the truck was thrown into a roll or flip. For example, a value of
// 500 gives a torque of (0, 500, 0) for a spin, (0, 0, 500) for a roll and (500, 0, 0) for a flip.
engine::Routine GameController::PerformingStunt(int value, StuntType kind) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    engine::Ref<engine::GameObject> truck = reg ? reg->player : engine::Ref<engine::GameObject>();
    // Fetches both parts through the truck's reference and leaves them null if the truck is gone.
    // It is called again after the wait because raw pointers taken before a co_await may no longer
    // be valid.
    auto parts = [&truck](engine::Transform*& com, engine::ConstantForce*& torque) {
        com = nullptr;
        torque = nullptr;
        engine::GameObject* t = truck.Get();
        if (!t) return;
        if (auto* vc = t->GetComponent<pkg::vehicle::VehicleController>()) com = vc->CenterOfMassMarker();
        torque = t->GetComponent<engine::ConstantForce>();
    };
    engine::Transform* com = nullptr;
    engine::ConstantForce* torque = nullptr;
    parts(com, torque);

    const float v = static_cast<float>(value);
    const bool spin = kind == StuntType::RightFlatSpin || kind == StuntType::LeftFlatSpin;
    const bool roll = kind == StuntType::RightBarrelRoll || kind == StuntType::LeftBarrelRoll;
    const bool flip = kind == StuntType::BackFlip || kind == StuntType::FrontFlip;
    if (spin || roll || flip) {
        if (com) com->SetLocalPosition(spin ? glm::vec3(0.f, kSpinComHeight, 0.f) : glm::vec3(0.f));
        if (torque)
            torque->SetRelativeTorque(spin ? glm::vec3(0.f, v, 0.f) : roll ? glm::vec3(0.f, 0.f, v) : glm::vec3(v, 0.f, 0.f));
    }
    if (torque) torque->SetEnabled(true);
    // The frame time is read once, here, so the push lasts kTorqueFrames times the current frame's
    // length; at 0.02 seconds a frame that is kTorqueFrames * 0.02 seconds.
    co_await engine::Wait(static_cast<float>(kTorqueFrames) * engine::Time::DeltaTime());

    parts(com, torque);
    if (com) com->SetLocalPosition(initialComPosition);
    if (torque) {
        torque->SetRelativeTorque(glm::vec3(0.f));
        torque->SetEnabled(false);
    }
    // A flat spin skips the landing wait and ends as soon as its torque does. The truck check ends
    // the loop if the truck is destroyed in mid-air.
    if (roll || flip) {
        // In the air until a wheel touches down.
        while (!AnyWheelGrounded() && truck.Get()) co_await engine::Wait(2.f * engine::Time::DeltaTime());
    }
    DisableActionUi();
    // Cleared before UpdateStuntUi so that the buttons come back.
    inStuntState = false;
    UpdateStuntUi();
    ++m_stuntsCompleted;
    if (GameStateHandler* state = GameStateHandler::Instance()) ++state->stuntsCompleted;
}

void GameController::DisableActionUi() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const UI& ui = reg->ui;
    for (const auto* b : {&ui.barrelRollParent, &ui.BackFlipParent, &ui.FrontFlipParent, &ui.FlatSpinParent})
        SetStarsEnd(*b, true);
    // A stunt that ends within a second of the last one restarts the delay; otherwise the older
    // routine would hide the new banner early.
    StopRoutine(m_hideActionUi);
    m_hideActionUi = StartRoutine(HideActionUi());
}

engine::Routine GameController::HideActionUi() {
    co_await engine::Wait(1.f);
    // The registry is fetched after the wait, as the scene may have changed during that second.
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) co_return;
    const UI& ui = reg->ui;
    for (const auto* b : {&ui.barrelRollParent, &ui.BackFlipParent, &ui.FrontFlipParent, &ui.FlatSpinParent}) {
        SetActive(*b, false);
        SetStarsEnd(*b, false);
    }
}

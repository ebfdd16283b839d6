#include "game/match/hud/player_drive_input.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/hud/touch_drive_controls.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/utilities/car_controller.h"
#include "game/world/pickups/pick_ups_handler.h"

#include "packages/vehicle/cinematic_intro_camera.h"
#include "packages/vehicle/vehicle_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;

namespace {

bool Pad(GamepadButton b) { return Input::GetGamepadButton(0, b); }
bool PadDown(GamepadButton b) { return Input::GetGamepadButtonDown(0, b); }

bool Active(const engine::Ref<engine::GameObject>& g) {
    const engine::GameObject* o = g.Get();
    return o && o->ActiveInHierarchy();
}

bool Pressed(const engine::Ref<engine::Button>& b) {
    const engine::Button* x = b.Get();
    return x && x->IsPressed();
}

// A mouse button counts for the game only when the UI did not take it: not while a finger is
// down (the first finger also works the mouse) and not over a HUD widget.
bool GameMouse(int button) {
    if (!Input::GetMouseButton(button) || Input::TouchCount() > 0) return false;
    if (engine::UiSystem* ui = engine::UiSystem::Current())
        if (ui->IsPointerCaptured(engine::kMousePointerId) || ui->IsPointerOverUi(Input::MousePosition())) return false;
    return true;
}

// The stunt keys, 1 to 6 as the HUD's stunt buttons run top to bottom. One at a time: a key
// pressed while a stunt is under way is ignored.
void StuntKeys(GameController& gc) {
    if (gc.inStuntState) return;
    int f = 100000;
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance())
        if (const PickUpsHandler* h = reg->Player_PickUp_Component()) f = h->_forceToAdd;
    if (Input::GetKeyDown(Key::Alpha1))
        gc.Flip(f);  // front flip
    else if (Input::GetKeyDown(Key::Alpha2))
        gc.Flip(-f);  // back flip
    else if (Input::GetKeyDown(Key::Alpha3))
        gc.BarrelRoll(f);  // roll left
    else if (Input::GetKeyDown(Key::Alpha4))
        gc.BarrelRoll(-f);  // roll right
    else if (Input::GetKeyDown(Key::Alpha5))
        gc.FlatSpin(-f);  // spin left
    else if (Input::GetKeyDown(Key::Alpha6))
        gc.FlatSpin(f);  // spin right
}

}  // namespace

bool PlayerDriveInput::Locked() const {
    if (engine::Time::TimeScale() < kStoppedTimeScale) return true;
    if (const GameStateHandler* s = GameStateHandler::Instance())
        if (s->isLevelWinCalledFlag || s->isLevelFailedCalledFlag) return true;
    if (const GameObjectsContainer* reg = GameObjectsContainer::Instance())
        if (const auto* intro = reg->cinematicCamera.Get(); intro && intro->gameObject()->ActiveInHierarchy())
            return true;
    return false;
}

PlayerDriveInput::Held PlayerDriveInput::Wanted() const {
    Held h;
    h.bullets = Input::GetKey(Key::J) || GameMouse(0) || Pad(GamepadButton::X) || Pad(GamepadButton::RightShoulder);
    h.missiles = Input::GetKey(Key::K) || GameMouse(1) || Pad(GamepadButton::B);
    h.nitro = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift) || Pad(GamepadButton::LeftShoulder);
    return h;
}

void PlayerDriveInput::ApplyFlags(const Held& want) {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    if (want.bullets != m_held.bullets) {
        if (want.bullets)
            gc->GetButtonDownShootBullet();
        else if (!Pressed(bulletButton))
            gc->GetButtonUpShootBullet();
    }
    if (want.missiles != m_held.missiles) {
        if (want.missiles)
            gc->GetButtonDownShootMissile();
        else if (!Pressed(missileButton))
            gc->GetButtonUpShootMissile();
    }
    if (want.nitro != m_held.nitro) {
        if (want.nitro)
            gc->GetButtonDownNOSGas();
        else if (!Pressed(nitroButton))
            gc->GetButtonUpNOSGas();
    }
    m_held = want;
}

void PlayerDriveInput::HandlePause() {
    if (!Input::GetKeyDown(Key::Escape) && !PadDown(GamepadButton::Start)) return;
    GameController* gc = GameController::Instance();
    const GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!gc || !reg) return;
    // Escape does what the visible button would: resume from the pause panel, pause from the HUD.
    if (Active(reg->ui.pausePanel))
        gc->BtnClick("btnResume");
    else if (Active(reg->ui.gamePlayHud) && !Locked())
        gc->BtnClick("btnPasue");
}

void PlayerDriveInput::Update() {
    HandlePause();
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    pkg::vehicle::VehicleController* truck = reg ? reg->Player_VehicleController_Component() : nullptr;
    if (Locked()) {
        ApplyFlags(Held{});
        if (!m_wasLocked && truck) truck->ClearInputs();
        m_wasLocked = true;
        return;
    }
    m_wasLocked = false;
    ApplyFlags(Wanted());

    GameController* gc = GameController::Instance();
    if (gc && (Input::GetKeyDown(Key::H) || PadDown(GamepadButton::Y)) && PlayerPrefsHandler::HealthCount() > 0)
        gc->RecoverHealth();
    if (gc && truck) StuntKeys(*gc);

    if (!truck) return;
    // The kit's keys do what its buttons do, while the buttons are up.
    if (auto* kit = truck->GetComponent<CarController>()) {
        if (Input::GetKeyDown(Key::R) && kit->HasRocket) kit->FireRocket();
        if (Input::GetKeyDown(Key::G) && Active(kit->ShieldButton)) kit->HideShieldButton();
    }
    const TouchDriveControls* t = touch.Get();
    const float gas = std::max(Input::GetAxis("Throttle"), t ? t->Throttle() : 0.f);
    const float brake = std::max(Input::GetAxis("Brake"), t ? t->Brake() : 0.f);
    const float steer = std::clamp(Input::GetAxis("Horizontal") + (t ? t->Steer() : 0.f), -1.f, 1.f);
    const bool handbrake = Input::GetKey(Key::Space) || Pad(GamepadButton::A);
    const GameStateHandler* s = GameStateHandler::Instance();
    const bool boost = s && s->NOSInputFlag;
    // Brake held while rolling forward brakes; held at a standstill it reverses.
    truck->SetInputs(std::clamp(gas - brake, -1.f, 1.f), steer, 0.f, handbrake, boost);
}

void PlayerDriveInput::OnDisable() { ApplyFlags(Held{}); }

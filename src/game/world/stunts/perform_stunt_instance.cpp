/*
 * Reacts to a player vehicle entering a trigger by starting a stunt, showing its label, playing a
 * sound and launching the coin counter. The force read from the vehicle is handed to the
 * StuntRunner as a signed number, whose sign chooses the direction. The runner and the scene are
 * optional: without a runner the label still shows, and without a scene the sound still plays. The
 * cooldown is kept per instance.
 */
#include "game/world/stunts/perform_stunt_instance.h"

#include "game/world/constants.h"
#include "game/world/match_hooks.h"
#include "game/world/pickups/pick_ups_handler.h"
#include "game/world/scene_link.h"

#include "packages/fx/sound_effects.h"
#include "packages/vehicle/vehicle_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

namespace {

using Label = WorldScene::StuntLabel;

void Show(WorldScene* scene, Label label) {
    if (!scene) return;
    if (engine::GameObject* g = scene->StuntLabelObject(label).Get()) g->SetActive(true);
}

// Range gives 0 or 1 here, an even chance of either direction.
bool Heads() { return engine::Random::Global().Range(0, 2) == 0; }

// Puts a HUD object over a world point as `camera` sees it; false behind the camera.
bool PlaceOverWorldPoint(engine::GameObject& hud, const engine::Camera& camera, const glm::vec3& world) {
    const glm::vec3 vp = camera.WorldToViewportPoint(world);
    auto* rt = hud.GetComponent<engine::RectTransform>();
    // The third viewport component is the depth in front of the camera; at zero or below, the
    // projected point would be meaningless on screen.
    if (vp.z <= 0.f || !rt) return false;
    const engine::GameObject* layer = hud.Parent();
    auto* lrt = layer ? layer->GetComponent<engine::RectTransform>() : nullptr;
    glm::vec2 size(engine::Screen::Size());
    // The parent's laid-out size is the best measure. Before its first layout the canvas works out
    // a size from the screen, and with no canvas the raw screen size remains.
    if (lrt && lrt->LaidOut() && lrt->GetRect().Width() > 0.f) {
        size = lrt->GetRect().Size();
    } else if (const engine::Canvas* canvas = hud.GetComponentInParent<engine::Canvas>()) {
        glm::ivec2 screen = engine::Screen::Size();
        if (const engine::UiSystem* ui = engine::UiSystem::Current()) screen = ui->ScreenSize();
        size = canvas->SizeFor(screen);
    }
    // Anchoring to the parent's lower left corner lets viewport fractions scale directly: (0.5,
    // 0.25) on a 1920 by 1080 layer becomes (960, 270).
    rt->SetAnchors(glm::vec2(0.f), glm::vec2(0.f));
    rt->SetAnchoredPosition(glm::vec2(vp.x, vp.y) * size);
    return true;
}

}  // namespace

void PerformStuntInstance::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* hit = other->gameObject();
    // The entering collider may belong to a child part, so the vehicle is looked for up the
    // hierarchy.
    auto* vehicle = hit->GetComponentInParent<pkg::vehicle::VehicleController>();
    if (!vehicle) {
        // This runs before the player and cooldown tests, so forceToAdd can change without a stunt
        // starting.
        forceToAdd = kNoHandlerForce;
    } else if (auto* handler = vehicle->gameObject()->GetComponent<PickUpsHandler>()) {
        forceToAdd = handler->_forceToAdd;
    }
    // The tag must be on the collider's own object, while the vehicle may sit on an ancestor; both
    // are required.
    if (!hit->CompareTag(Constants::playerTag) || !vehicle) return;
    const float now = static_cast<float>(engine::Time::GameTime());
    // After a stunt at 10 s the next needs a time above 14 s. With lastPerformedTime at its
    // initial 0, the first one needs game time above 4 s.
    if (!(now > lastPerformedTime + kCooldown)) return;

    WorldScene* scene = SceneLink<WorldScene>::Get();
    StuntRunner* runner = SceneLink<StuntRunner>::Get();
    const int f = forceToAdd;
    const int k = static_cast<int>(stuntType);
    // A type outside 0 to 8 starts no stunt and leaves the cooldown untouched, but the sound and
    // the counter below still follow.
    if (k >= 0 && k <= 8) {
        lastPerformedTime = now;
        ++m_started;
        switch (stuntType) {
            case StuntType::RightFlatSpin: if (runner) runner->FlatSpin(f); Show(scene, Label::FlatSpin); break;
            case StuntType::LeftFlatSpin: if (runner) runner->FlatSpin(-f); Show(scene, Label::FlatSpin); break;
            // The sign convention differs by stunt: right is positive for a flat spin but negative
            // for a barrel roll, and a front flip is positive.
            case StuntType::RightBarrelRoll: if (runner) runner->BarrelRoll(-f); Show(scene, Label::BarrelRoll); break;
            case StuntType::LeftBarrelRoll: if (runner) runner->BarrelRoll(f); Show(scene, Label::BarrelRoll); break;
            case StuntType::BackFlip: if (runner) runner->Flip(-f); Show(scene, Label::BackFlip); break;
            case StuntType::FrontFlip: if (runner) runner->Flip(f); Show(scene, Label::FrontFlip); break;
            case StuntType::FlatSpin: {
                // Both directions share one label, so only the sign has to be drawn.
                const int v = Heads() ? f : -f;
                if (runner) runner->FlatSpin(v);
                Show(scene, Label::FlatSpin);
                break;
            }
            case StuntType::BarrelRoll: {
                const int v = Heads() ? f : -f;
                if (runner) runner->BarrelRoll(v);
                Show(scene, Label::BarrelRoll);
                break;
            }
            case StuntType::Flip: {
                // The banner names the way it actually turns.
                const bool front = Heads();
                if (runner) runner->Flip(front ? f : -f);
                Show(scene, front ? Label::FrontFlip : Label::BackFlip);
                break;
            }
        }
    }
    pkg::fx::SoundEffects::Play("Stunt", transform().Position());
    if (!scene) return;
    engine::GameObject* counter = scene->CoinsPickedUpObject().Get();
    if (!counter) return;
    // Placed before it is switched on, so the counter appears over the truck. If the placement
    // fails, it is still shown, from wherever it last was.
    if (const engine::Camera* cam = scene->MainCamera()) PlaceOverWorldPoint(*counter, *cam, vehicle->transform().Position());
    counter->SetActive(true);
}

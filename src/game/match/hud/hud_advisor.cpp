/*
 * Turns the stored ammunition and kit counts and the truck's health into two HUD hints. Every late
 * update asks Advise() what to show, updates the kit hint, then looks for the nearest ammunition
 * and aims the pointer at it. The decision, search and bearing are static functions of their
 * arguments, while the instance remembers only what it last showed. Disabling takes both hints
 * down.
 */
#include "game/match/hud/hud_advisor.h"

#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/damage_manager.h"
#include "game/world/pickups/pick_up.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    // Called every frame, so objects already in the wanted state are left alone.
    if (engine::GameObject* o = g.Get(); o && o->ActiveSelf() != on) o->SetActive(on);
}

}  // namespace

HudAdvisor::Advice HudAdvisor::Advise(int bullets, int missiles, int kits, float hp, int maxHP) {
    Advice a;
    // One remaining bullet or missile is enough to keep the pointer away. For the kit hint, a
    // maxHP of 200 puts the threshold at 60.
    a.pointToAmmo = bullets <= 0 && missiles <= 0;
    // A dead truck (or one the offer holds below zero) is past a kit's hint.
    a.suggestKit = kits > 0 && maxHP > 0 && hp > 0.f && hp <= kKitHintShare * static_cast<float>(maxHP);
    return a;
}

PickUp* HudAdvisor::NearestAmmo(const glm::vec3& from, const std::vector<PickUp*>& pickups) {
    PickUp* best = nullptr;
    float bestSq = std::numeric_limits<float>::max();
    for (PickUp* p : pickups) {
        if (!p || !p->IsAmmo() || !p->Collectible()) continue;
        const glm::vec3 d = p->transform().Position() - from;
        // Height is ignored, and squared distances are enough for comparing, so no root is needed.
        const float sq = d.x * d.x + d.z * d.z;
        if (sq < bestSq) {
            bestSq = sq;
            best = p;
        }
    }
    return best;
}

float HudAdvisor::Bearing(const glm::quat& viewRotation, const glm::vec3& viewPos, const glm::vec3& to) {
    // Moves the target into the view's own axes, where 0 degrees lies along local +Z. A target 10
    // to the right and 10 ahead gives 45, and one directly behind gives 180 either way.
    const glm::vec3 local = glm::inverse(viewRotation) * (to - viewPos);
    return glm::degrees(std::atan2(local.x, local.z));
}

void HudAdvisor::LateUpdate() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const DamageManager* health = reg->Player_Damage_Component();
    const engine::GameObject* truck = reg->player.Get();
    // Without a damage component both health values are 0, which Advise() answers with no kit
    // hint.
    m_last = Advise(PlayerPrefsHandler::BulletCount(), PlayerPrefsHandler::MissileCount(),
                    PlayerPrefsHandler::HealthCount(), health ? health->HP : 0.f, health ? health->maxHP : 0);
    ShowKitHint(m_last.suggestKit);

    // The search runs only when ammunition is out and the truck exists. A null target hides the
    // pointer and ends the update.
    PickUp* target = m_last.pointToAmmo && truck ? NearestAmmo(truck->transform().Position(), PickUp::Live()) : nullptr;
    SetActive(reg->ui.ammoPointer, target != nullptr);
    if (!target) return;
    // Turned as the flag compass reads it: from the chase camera when there is one.
    const engine::Transform* view = &truck->transform();
    if (const TPSMonsterTruckCamera* chase = reg->chaseCamera.Get())
        if (const engine::Camera* cam = chase->cam.Get()) view = &cam->transform();
    const glm::vec3 at = target->transform().Position();
    // Negated because a positive Z rotation turns counter-clockwise, so a pickup at 45 degrees to
    // the right sets -45.
    if (engine::RectTransform* a = arrow.Get())
        a->transform().SetLocalEulerAngles({0.f, 0.f, -Bearing(view->Rotation(), view->Position(), at)});
    // Distance is measured from the truck, even when the direction is taken from the camera.
    const glm::vec3 d = at - truck->transform().Position();
    const int metres = static_cast<int>(std::lround(std::sqrt(d.x * d.x + d.z * d.z)));
    // The text is rebuilt only when the rounded metres change. The initial -1 matches no distance,
    // so the first one is written.
    if (engine::Text* t = distanceText.Get(); t && metres != m_shownMetres) {
        t->SetText("AMMO " + std::to_string(metres) + " m");
        m_shownMetres = metres;
    }
}

void HudAdvisor::ShowKitHint(bool on) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (reg) SetActive(reg->ui.kitHint, on);
    // The animator is told only about changes, while the hint object above is checked on each
    // call.
    if (on == m_kitShown) return;
    m_kitShown = on;
    if (engine::Animator* a = kitButtonAnimator.Get()) a->SetBool(kSuggestParam, on);
}

void HudAdvisor::OnDisable() {
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) {
        SetActive(reg->ui.ammoPointer, false);
        SetActive(reg->ui.kitHint, false);
    }
    // Stops the pulse and clears m_kitShown, so a later enable can raise the hint again.
    if (m_kitShown) ShowKitHint(false);
}

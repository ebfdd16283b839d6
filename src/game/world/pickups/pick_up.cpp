/*
 * Turns a player's contact with a pickup into stored inventory, feedback and removal. A trigger
 * entry that passes the player test leads to Collect, which in one call raises the count, shows
 * the effects, hides the pickup and schedules its placement for destruction. The list of live
 * pickups is shared by all instances and holds raw pointers, so the enable, disable and destroy
 * callbacks must keep it in step.
 */
#include "game/world/pickups/pick_up.h"

#include "game/progress/player_prefs_handler.h"
#include "game/world/match_hooks.h"
#include "game/world/pickups/pick_up_rules.h"
#include "game/world/pickups/pick_up_timer.h"
#include "game/world/pickups/pick_ups_handler.h"
#include "game/world/scene_link.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"

#include <vector>

namespace {

// Looks the banner up when it runs instead of holding a pointer, because the timer calls it
// seconds later, when the scene or banner may be gone. It needs no PickUp instance for the same
// reason.
void HideHealthBanner() {
    if (WorldScene* scene = SceneLink<WorldScene>::Get())
        if (engine::GameObject* banner = scene->HealthInfoObject().Get()) banner->SetActive(false);
}

}  // namespace

void PickUp::Awake() {
    // The sound always has a player, even on a pickup built without one.
    m_audio = GetComponent<engine::AudioSource>();
    if (!m_audio) {
        auto* a = gameObject()->AddComponent<engine::AudioSource>();
        // A source added here must stay silent until Collect plays the pickup sound.
        a->SetPlayOnAwake(false);
        m_audio = a;
    }
}

void PickUp::OnEnable() { s_live.push_back(this); }

void PickUp::OnDisable() { std::erase(s_live, this); }

// Repeats the erase of OnDisable so that no raw pointer outlives the object; erasing an absent
// entry does nothing.
void PickUp::OnDestroy() { std::erase(s_live, this); }

// A pickup without a collider counts as collectible while it is active. Collect disables the
// collider, which turns this false during the wait before destruction.
bool PickUp::Collectible() const {
    const auto* c = GetComponent<engine::Collider>();
    return gameObject()->ActiveInHierarchy() && (!c || c->Enabled());
}

// The cast drops the fraction: 0.25 grants 25 rounds, and 0.255 also grants 25.
int PickUp::AmmoAmount() const { return static_cast<int>(healthValuePercentage * 100.f); }

void PickUp::DisableHealthObject() { HideHealthBanner(); }

void PickUp::OnTriggerEnter(engine::Collider* other) {
    if (!pickup_rules::IsPlayer(other)) return;
    Collect(other->gameObject());
}

void PickUp::Collect(engine::GameObject* truck) {
    using pickup_rules::AddCount;
    using pickup_rules::kWhite;
    using pickup_rules::ShowBanner;
    // A truck without the handler still collects; it just shows no effect.
    PickUpsHandler* handler = truck->GetComponentInParent<PickUpsHandler>();
    // The scene and the HUD are both optional. Without them the stored count still changes, and
    // only the banner or the refresh is left out.
    WorldScene* scene = SceneLink<WorldScene>::Get();
    HudRefresher* hud = SceneLink<HudRefresher>::Get();
    engine::GameObject* healthBanner = scene ? scene->HealthInfoObject().Get() : nullptr;
    engine::Text* healthText = scene ? scene->HealthInfoObjectText().Get() : nullptr;
    engine::GameObject* hitBanner = scene ? scene->DamageInfoObject().Get() : nullptr;
    engine::Text* hitText = scene ? scene->DamageInfoObjectText().Get() : nullptr;

    switch (pickUpType) {
        case PickUpType::Health:
            // The count is stored before the HUD refresh below, which is passed no amount of its
            // own.
            PlayerPrefsHandler::SetHealthCount(AddCount(PlayerPrefsHandler::HealthCount(), 1));
            if (handler) handler->HealthPickedUpEffectTrigger();
            // A banner already showing is left alone, but a timer is started regardless. With
            // health kits taken at 0 s and 2 s, the banner goes at 3 s by the first timer.
            ShowBanner(healthBanner, healthText, "HEALTH Picked UP", kWhite);
            // The placement is gone by then, so the banner's timer runs on its own.
            PickUpTimer::After(kHealthBannerSeconds, HideHealthBanner);
            if (hud) hud->UpdateHealthButtonUi();
            break;
        case PickUpType::Bullets:
            // The grant comes from AmmoAmount, so a pack adds many rounds where a health kit or
            // NOS adds one.
            PlayerPrefsHandler::SetBulletCount(AddCount(PlayerPrefsHandler::BulletCount(), AmmoAmount()));
            if (handler) handler->CompanionPickUpEffectTrigger();
            ShowBanner(hitBanner, hitText, "BULLETS Picked UP", kWhite);
            if (hud) hud->UpdateShootingButtonsUi();
            break;
        case PickUpType::Missile:
            PlayerPrefsHandler::SetMissileCount(AddCount(PlayerPrefsHandler::MissileCount(), AmmoAmount()));
            if (handler) handler->CompanionPickUpEffectTrigger();
            ShowBanner(hitBanner, hitText, "MISSILES Picked UP", kWhite);
            if (hud) hud->UpdateShootingButtonsUi();
            break;
        case PickUpType::NOS:
            PlayerPrefsHandler::SetNosCount(AddCount(PlayerPrefsHandler::NosCount(), 1));
            if (handler) handler->OilPickUpEffectTrigger();
            ShowBanner(hitBanner, hitText, "NOS Picked UP", kWhite);
            if (hud) hud->UpdateNOSButtonUi();
            break;
    }

    if (engine::AudioSource* a = m_audio.Get()) a->PlayOneShot(pickUpSound);
    // Switching off the collider at once prevents a second collection during the delay. The object
    // itself stays active, which leaves its audio source up to kRemoveAfter seconds to play.
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    if (auto* r = gameObject()->GetComponentInChildren<engine::MeshRenderer>()) r->SetEnabled(false);
    // Destroys the placement root and not just this object, so whatever else sits under that root
    // goes too.
    engine::Destroy(pickup_rules::PlacementOf(gameObject()), kRemoveAfter);
}

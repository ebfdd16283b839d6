/*
 * Pays the player for a coin and runs its hide and return cycle. The trigger pays, shows the
 * effect and switches off the collider and renderer at once; two timers then hide and restore the
 * whole placement. OnEnable undoes the switching off when the placement comes back.
 */
#include "game/world/pickups/coins_pick_up.h"

#include "game/progress/data_container.h"
#include "game/world/match_hooks.h"
#include "game/world/pickups/pick_up_rules.h"
#include "game/world/pickups/pick_up_timer.h"
#include "game/world/scene_link.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

void CoinsPickUp::Awake() {
    coinsToPick = kCoins;
    m_audio = GetComponent<engine::AudioSource>();
    if (!m_audio) {
        auto* a = gameObject()->AddComponent<engine::AudioSource>();
        a->SetPlayOnAwake(false);
        m_audio = a;
    }
}

void CoinsPickUp::Start() { coinsToPick = kCoins; }

// Both references stay empty until the first pickup fills them, so the first enable leaves the
// collider and renderer as they were set up.
void CoinsPickUp::OnEnable() {
    if (engine::GameObject* fx = coinsParticleEffect.Get()) fx->SetActive(false);
    if (engine::Collider* c = m_collider.Get()) c->SetEnabled(true);
    if (engine::MeshRenderer* r = m_renderer.Get()) r->SetEnabled(true);
}

void CoinsPickUp::OnTriggerEnter(engine::Collider* other) {
    if (!pickup_rules::IsPlayer(other)) return;
    // Through the controller when there is one, so the coin display follows the wallet.
    if (HudRefresher* hud = SceneLink<HudRefresher>::Get())
        hud->UpdateCoins(coinsToPick);
    else if (Data_Container* wallet = Data_Container::Instance())
        wallet->AddCoins(coinsToPick);

    if (engine::GameObject* fx = coinsParticleEffect.Get()) fx->SetActive(true);
    if (engine::AudioSource* a = m_audio.Get()) a->PlayOneShot(pickUpSound);

    if (!m_collider) m_collider = GetComponent<engine::Collider>();
    if (!m_renderer) m_renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>();
    // The placement stays active for another second so the effect and sound can play; with its
    // collider off the coin cannot pay again meanwhile.
    if (engine::Collider* c = m_collider.Get()) c->SetEnabled(false);
    if (engine::MeshRenderer* r = m_renderer.Get()) r->SetEnabled(false);

    // The placement is inactive in between, and an inactive object runs no timers of its own.
    engine::Ref<engine::GameObject> placement = pickup_rules::PlacementOf(gameObject());
    // Both delays count from the pickup, so the placement is away for 20 - 1 = 19 s. The callbacks
    // hold a reference and check it, because the placement may be destroyed before they run.
    PickUpTimer::After(kHideAfter, [placement] {
        if (engine::GameObject* p = placement.Get()) p->SetActive(false);
    });
    PickUpTimer::After(kRespawnAfter, [placement] {
        if (engine::GameObject* p = placement.Get()) p->SetActive(true);
    });
}

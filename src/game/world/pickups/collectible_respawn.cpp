/*
 * Stands a template's copy at this object's position and replaces it after it is used up. Place
 * records both the whole placement and its collectible part; Update watches the part, clears what
 * remains once it is gone, and counts game time until the next Place.
 */
#include "game/world/pickups/collectible_respawn.h"

#include "game/world/pickups/items.h"
#include "game/world/pickups/pick_up.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"

engine::GameObject* CollectibleRespawn::Place() {
    engine::World& world = engine::Engine::Get().GetWorld();
    if (!world.HasTemplate(templateName)) return nullptr;
    engine::GameObject* placed =
        world.Instantiate(templateName, transform().Position(), glm::quat(1.f, 0.f, 0.f, 0.f), gameObject());
    if (!placed) return nullptr;
    if (healthValuePercentage >= 0.f)
        if (PickUp* pack = placed->GetComponentInChildren<PickUp>(true)) pack->healthValuePercentage = healthValuePercentage;
    m_current = placed;
    // An item goes alone and leaves its placement behind: what is watched is the collectible part.
    m_part = placed;
    if (PickUp* pack = placed->GetComponentInChildren<PickUp>(true))
        m_part = pack->gameObject();
    else if (Items* item = placed->GetComponentInChildren<Items>(true))
        m_part = item->gameObject();
    m_gone = 0.f;
    ++m_placed;
    return placed;
}

void CollectibleRespawn::Update() {
    // A respawnSeconds of 0 or less turns respawning off, and leftovers then stay too.
    if (m_part.Get() || respawnSeconds <= 0.f) return;
    if (engine::GameObject* left = m_current.Get()) {
        engine::Destroy(left);
        m_current.Reset();
    }
    m_gone += engine::Time::DeltaTime();
    // Place zeroes m_gone only on success, so after a failed attempt the next Update tries again
    // without a new wait.
    if (m_gone >= respawnSeconds) Place();
}

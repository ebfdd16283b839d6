/*
 * Helpers that accept null objects and let pickup code test who entered, find what to remove, and
 * update a banner or a count.
 */
#include "game/world/pickups/pick_up_rules.h"

#include "game/progress/data_container.h"
#include "game/world/constants.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"

namespace pickup_rules {

bool IsPlayer(const engine::Collider* other) {
    return other && other->gameObject()->CompareTag(Constants::playerTag);
}

engine::GameObject* PlacementOf(engine::GameObject* pickup) {
    engine::GameObject* g = pickup;
    // Climbs at most two levels: pickup, parent, grandparent. With a single parent it stops there,
    // and a null pickup gives null.
    for (int up = 0; up < 2 && g && g->Parent(); ++up) g = g->Parent();
    return g;
}

bool ShowBanner(engine::GameObject* banner, engine::Text* text, const std::string& message, const glm::vec4& color) {
    // Tests visibility in the hierarchy, so a banner under a hidden parent is still written.
    if (!banner || banner->ActiveInHierarchy()) return false;
    banner->SetActive(true);
    if (text) {
        text->SetText(message);
        text->SetColor(color);
    }
    return true;
}

int AddCount(int count, int amount) { return Data_Container::SaturatingAdd(count, amount); }

}  // namespace pickup_rules

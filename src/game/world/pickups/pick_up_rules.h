#pragma once
// Small rules every pickup kind shares: who counts as the player, which object is a pickup's
// placement, banners that are only written when not already showing, and hiding a collected
// pickup.
#include <glm/glm.hpp>

#include <string>

namespace engine {
class Collider;
class GameObject;
class Text;
}  // namespace engine

namespace pickup_rules {

// The entering collider's own object carries the player tag.
bool IsPlayer(const engine::Collider* other);
// The grandparent of `pickup` (its placement root); the nearest ancestor when it has fewer
// levels, or the pickup itself at the root.
engine::GameObject* PlacementOf(engine::GameObject* pickup);
// Activates `banner` and writes `text` in `color` unless it is already showing. True when written.
bool ShowBanner(engine::GameObject* banner, engine::Text* text, const std::string& message,
                const glm::vec4& color);
// Stored-count addition that saturates instead of wrapping.
int AddCount(int count, int amount);

inline const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

}  // namespace pickup_rules

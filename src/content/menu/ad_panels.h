#pragma once
// The menu scene's ad-facing parts.
#include <glm/glm.hpp>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace content::menu_panels {

// Over every menu panel, under the full-screen ads.
inline constexpr int kConsentSortOrder = 30000;

// The consent question on its own canvas; asked (and the game frozen) only until answered once.
engine::GameObject* BuildConsentQuestion();
// A card for the network's native ad; it stays hidden until an ad has been drawn into it.
engine::GameObject* BuildNativeAdCard(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size);
// Opens the mediation SDK's debugger screen.
engine::Button* BuildAdsDebuggerButton(engine::GameObject* parent);


}  // namespace content::menu_panels

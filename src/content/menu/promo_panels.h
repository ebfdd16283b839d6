#pragma once
// The cross-promotion in the scenes: its two lists, house ads and full panel on a canvas of their
// own that outlives scene loads (so each list downloads once per start), and the rotating icon a
// screen carries.
#include "game/promo/cross_promotion.h"

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace content::menu_panels {

// Over the menus' dialogs, under the loading screen and the consent question.
inline constexpr int kPromotionSortOrder = 15;

// Makes the registry, the lists' parsers and house-ad managers (addresses from the deployment
// settings) and the panels, once; later calls find them.
void EnsureCrossPromotion();
// The rotating icon of `list` on `parent`, revealed when the cross-promotion switch is on.
engine::GameObject* BuildPromoIcon(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float size,
                                   CustomPrmotionalListNo list);

}  // namespace content::menu_panels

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

// Over the menus' dialogs and the match's panels (the pause panel opens it), under the match's
// loading screen and the consent question.
inline constexpr int kPromotionSortOrder = 25;

// What shows the rotating icon: the menus' revealer (`ShowCustomNativeAds`, shows it when the
// switch is on as its screen opens, never hides it), or the match's (`ShouldGamePlayNativeBeShown`,
// shown exactly when the switch is on).
enum class PromoIconReveal { Menu, Match };

// Makes the registry, the lists' parsers and house-ad managers (addresses from the deployment
// settings) and the panels, once; later calls find them.
void EnsureCrossPromotion();
// The rotating icon of `list` on `parent`, revealed when the cross-promotion switch is on.
engine::GameObject* BuildPromoIcon(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float size,
                                   CustomPrmotionalListNo list, PromoIconReveal reveal = PromoIconReveal::Menu);

}  // namespace content::menu_panels

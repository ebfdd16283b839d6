#pragma once
// What a new player is told in the first seconds and when things get tight: while the truck has
// neither bullets nor missiles an arrow points at the nearest ammunition pickup (with its
// distance); while it holds health kits and its health is low (well before the near-death video
// offer) a hint says to use one and the kit button pulses. Runs on the HUD, every frame, reading
// the stored counts and the truck's health.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class Animator;
class RectTransform;
class Text;
}  // namespace engine
class PickUp;

class HudAdvisor : public engine::Component {
public:
    // Health at or below this share of maxHP suggests a kit: above the low-health banner (a tenth)
    // and the video offer (a twentieth), so the kit comes first.
    static constexpr float kKitHintShare = 0.3f;

    struct Advice {
        bool pointToAmmo = false;
        bool suggestKit = false;
    };
    static Advice Advise(int bullets, int missiles, int kits, float hp, int maxHP);

    // The nearest collectible bullet or missile pack to `from` (ground distance), or null.
    static PickUp* NearestAmmo(const glm::vec3& from, const std::vector<PickUp*>& pickups);
    // Degrees the arrow turns (positive clockwise on screen) for a pickup at `to` seen from `view`.
    static float Bearing(const glm::quat& viewRotation, const glm::vec3& viewPos, const glm::vec3& to);

    engine::Ref<engine::RectTransform> arrow;  // turned towards the pickup
    engine::Ref<engine::Text> distanceText;
    engine::Ref<engine::Animator> kitButtonAnimator;  // bool "suggest" while the hint shows
    static constexpr const char* kSuggestParam = "suggest";

    Advice Last() const { return m_last; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ShowKitHint(bool on);
    Advice m_last;
    int m_shownMetres = -1;
    bool m_kitShown = false;
};

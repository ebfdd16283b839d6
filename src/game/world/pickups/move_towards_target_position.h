#pragma once
// The "+coins" counter on the HUD: each time it is shown it picks an amount, writes it, flies to
// the coin display at one screen width per second (with `speed` 1), shrinks as it closes in, and
// pays exactly that amount when it arrives. Works in window pixels from the UI's last layout.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {
class RectTransform;
}

class MoveTowardsTargetPosition : public engine::Component {
public:
    struct Outcome {
        int coins;
        const char* text;
    };
    // Equally likely.
    static constexpr std::array<Outcome, 4> kOutcomes{{{100, "+100"}, {70, "+70"}, {30, "+30"}, {50, "+50"}}};
    // Pixels from the display at which it pays and hides; and the scale it shrinks toward.
    static constexpr float kArriveDistance = 20.f;
    static constexpr float kShrunkScale = 0.3f;

    // The coin display.
    engine::Ref<engine::RectTransform> targetPosition;
    // Seconds to cross one screen width.
    float speed = 1.f;
    int coinsToAdd = 0;

    // Raised with the coins paid when it reaches the display.
    engine::Event<int> onCoinsArrived;

    // Unit-free spherical blend of two vectors (direction and length), t clamped to 0..1.
    static glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);

protected:
    void OnEnable() override;
    void Update() override;
};

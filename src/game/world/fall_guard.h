#pragma once
// On every vehicle: one that leaves the arena (launched over a wall, through a gap) and falls
// below the world is put back where it started, upright and at rest, so a match can never hang on
// a truck falling forever.
#include "engine/core/component.h"
#include "engine/core/math.h"

class FallGuard : public engine::Component {
public:
    // Below this height (m) a vehicle counts as fallen out.
    float fallenBelow = -15.f;
    // Where it comes back; taken before the first frame (where it was placed).
    glm::vec3 returnPosition{0.f};
    float returnYaw = 0.f;
    int timesReturned = 0;

protected:
    void Start() override;
    void FixedUpdate() override;
};

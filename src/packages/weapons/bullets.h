#pragma once
// Ray shots: instant hits along the muzzle's line (with a little spread), damage to whatever takes
// it, and the tracer, muzzle flash, sparks and sound that show it.
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace pkg::weapons {

class Launcher;

struct ShotResult {
    bool hit = false;
    glm::vec3 from{0.f};
    glm::vec3 end{0.f};     // the hit point, or the end of the range
    glm::vec3 normal{0.f};
    engine::Ref<engine::GameObject> object;    // the collider's object that was hit
    engine::Ref<engine::GameObject> receiver;  // who took the damage, if anyone
};

// One shot of `launcher` from `muzzle` (Launcher::Launch calls this after counting the shot).
ShotResult FireBullet(Launcher& launcher, engine::GameObject& muzzle);

}  // namespace pkg::weapons

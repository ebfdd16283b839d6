/*
 * Takes the angle between two forward axes from their dot product and logs it each frame while the
 * target exists.
 */
#include "game/world/utilities/check_directions.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

int CheckDirections::AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la <= 0.f || lb <= 0.f) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN. The cast below cuts off
    // the fraction: 59.9 becomes 59.
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f);
    return static_cast<int>(glm::degrees(std::acos(c)));
}

void CheckDirections::Update() {
    engine::GameObject* t = target.Get();
    if (!t) return;
    engine::Log::Error("{}", AngleBetween(transform().Forward(), t->transform().Forward()));
}

/*
 * Scales an element by the position of a handle relative to a reference object. Each frame both
 * components pass their fields to Step, which asks ScaleDirection for a sign and adds that many
 * steps to the local scale.
 */
#include "game/settings/setting_ui_scale.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

int ScaleDirection(ScaleType type, glm::vec3 handle, glm::vec3 reference) {
    if (handle.x == reference.x || handle.y == reference.y) return 0;
    const bool right = handle.x > reference.x, above = handle.y > reference.y;
    // For BottomLeft and a reference at (2, 1), a handle at (5, 3) gives 1 and one at (5, 0) gives
    // -1.
    const bool grows = type == ScaleType::BottomLeft ? (right && above) : (!right && !above);
    return grows ? 1 : -1;
}

namespace {

void Step(engine::GameObject* handle, bool enabled, bool debugMode, const engine::Ref<engine::GameObject>& target,
          ScaleType type, const engine::Ref<engine::GameObject>& reference, glm::vec3 step) {
    const glm::vec3 at = handle->transform().Position();
    // Logged before the enabled check, so the position shows even while scaling is off.
    if (debugMode) engine::Log::Error("{}: handle at ({}, {}, {})", handle->Name(), at.x, at.y, at.z);
    if (!enabled) return;
    engine::GameObject* obj = target.Get();
    engine::GameObject* ref = reference.Get();
    if (!obj || !ref) return;
    const int dir = ScaleDirection(type, at, ref->transform().Position());
    // Added once per frame with no time factor.
    if (dir != 0) obj->transform().SetLocalScale(obj->transform().LocalScale() + step * static_cast<float>(dir));
}

}  // namespace

void SettingUIScale::Update() {
    Step(gameObject(), _enabled, debugMode, objectToScale, scaleType, referenceObjectTransform, scaleVector);
}

void SettingUIScale1::Update() {
    Step(gameObject(), _enabled, debugMode, objectToScale, scaleType, referenceObjectTransform, glm::vec3(0.01f));
}

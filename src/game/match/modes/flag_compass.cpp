/*
 * Points the player to the flag on a HUD strip. Every LateUpdate first decides whether there is a
 * flag and a truck to show, then turns the flag's direction in the view into a marker position and
 * writes the distance. Visibility and text are touched only when they change.
 */
#include "game/match/modes/flag_compass.h"

#include "game/match/game_objects_container.h"
#include "game/match/modes/flag_mode_handler.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

float FlagCompass::MarkerX(float bearing) const {
    // With the defaults, 45 degrees gives 0.5 * 200 = 100 units and 135 is clamped to 200. The
    // lower bound of 1 keeps a zero field from dividing by zero.
    return std::clamp(bearing / std::max(1.f, fieldDegrees), -1.f, 1.f) * halfWidth;
}

void FlagCompass::LateUpdate() {
    engine::RectTransform* m = marker.Get();
    if (!m) return;
    const FlagModeHandler* handler = FlagModeHandler::Instance();
    const GameObjectsContainer* reg = GameObjectsContainer::Instance();
    const engine::GameObject* flag = handler ? handler->flagTransform.Get() : nullptr;
    const engine::GameObject* truck = reg ? reg->player.Get() : nullptr;
    const bool up = flag && flag->ActiveInHierarchy() && truck;
    if (m->gameObject()->ActiveSelf() != up) m->gameObject()->SetActive(up);
    // -1 stands for a blank text. No distance is ever -1, so the number is written again when the
    // flag returns.
    if (engine::Text* t = distanceText.Get(); t && !up && m_shownMetres != -1) {
        t->SetText("");
        m_shownMetres = -1;
    }
    if (!up) return;

    // The view is the chase camera's when there is one, else the truck's own heading.
    const engine::Transform* view = &truck->transform();
    if (const TPSMonsterTruckCamera* chase = reg->chaseCamera.Get())
        if (const engine::Camera* cam = chase->cam.Get()) view = &cam->transform();
    const glm::vec3 to = flag->transform().Position() - view->Position();
    const glm::vec3 local = view->InverseTransformDirection(to);
    // Zero is straight ahead along local z, and a flag directly to the right gives 90.
    const float bearing = glm::degrees(std::atan2(local.x, local.z));
    glm::vec2 at = m->AnchoredPosition();
    at.x = MarkerX(bearing);
    m->SetAnchoredPosition(at);

    // Measured from the truck rather than the camera, with height left out: 3 m across and 4 m
    // along read as 5 m.
    const glm::vec3 d = flag->transform().Position() - truck->transform().Position();
    const int metres = static_cast<int>(std::lround(std::sqrt(d.x * d.x + d.z * d.z)));
    if (engine::Text* t = distanceText.Get(); t && metres != m_shownMetres) {
        t->SetText(std::to_string(metres) + " m");
        m_shownMetres = metres;
    }
}

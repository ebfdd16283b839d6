/*
 * Moves the train a step per frame toward its end point and turns its wheels. Update casts the
 * obstacle ray first, so a blocked frame moves nothing, then advances the train until it arrives
 * and schedules the restart. StartAgain, run at Start and after the wait, puts the train back and
 * clears the arrival flag.
 */
#include "game/world/hazards/train_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"

void TrainController::Awake() {
    OnMessage("StartAgain", [this] { StartAgain(); });
}

void TrainController::Start() { StartAgain(); }

void TrainController::StartAgain() {
    if (engine::GameObject* s = startPos.Get())
        transform().SetPositionAndRotation(s->transform().Position(), s->transform().Rotation());
    isReached = false;
}

void TrainController::Update() {
    const engine::Transform& origin = raycastPoint ? raycastPoint->transform() : transform();
    engine::RaycastHit hit;
    m_blocked = engine::Physics::Raycast(origin.Position(), transform().Forward(), hit, kObstacleRay, layerMask);
    if (m_blocked) return;
    if (!isReached) {
        if (engine::GameObject* e = endPos.Get()) {
            const glm::vec3 from = transform().Position();
            const glm::vec3 to = e->transform().Position();
            const glm::vec3 d = to - from;
            const float step = speed * engine::Time::DeltaTime();
            const float left = glm::length(d);
            // Landing exactly on the point when the rest fits in one step lets the equality test
            // below come true, and keeps a zero distance out of the division. At speed 10 and a
            // 0.02 s frame the step is 0.2, so 0.15 left ends the run.
            transform().SetPosition(left <= step ? to : from + d * (step / left));
            if (transform().Position() == to) {
                isReached = true;
                Invoke("StartAgain", kRestartDelay);
            }
        }
    }
    // A fixed turn a frame, not scaled by time: the wheels keep turning at the end point too.
    const float turn = tyresSpeed / 3.f;
    for (const auto& t : tyres)
        if (engine::GameObject* w = t.Get()) w->transform().Rotate({turn, 0.f, 0.f});
}

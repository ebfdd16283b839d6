/*
 * Enabling this component is the trigger: OnEnable finds the camera and starts Take, while Update
 * holds the rig at the viewpoint and keeps the chase camera off. The caller must therefore set the
 * flags, the constraint and the viewpoint first. Take ends by disabling the component, which stops
 * Update from switching the chase camera off again.
 */
#include "game/world/cut_scene_camera_controller.h"

#include "game/world/look_at_constraint.h"
#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

#include <cmath>

void CutSceneCameraController::OnEnable() {
    if (!lookAtConstraint) lookAtConstraint = GetComponent<LookAtConstraint>();
    if (LookAtConstraint* look = lookAtConstraint.Get())
        camera = look->gameObject()->GetComponentInChildren<engine::Camera>();
    StopRoutine(m_running);
    m_running = StartRoutine(Take());
}

void CutSceneCameraController::Update() {
    if (TPSMonsterTruckCamera* chase = TPSMonsterTruckCamera::Instance(); chase && chase->Enabled())
        chase->SetEnabled(false);
    if (engine::GameObject* spot = lastTimeCollidedWith.Get()) transform().SetPosition(spot->transform().Position());
}

engine::Routine CutSceneCameraController::Take() {
    if (isPlayer || isBoss || isFirstEnemy) {
        ++m_shots;
        if (engine::Camera* cam = camera.Get()) cam->rect = {0.f, 0.f, 1.f, 1.f};
        engine::Time::SetTimeScale(kSlowTimeScale);
        // The physics step shrinks with the time scale: 0.004 / 0.2 is 0.02 real seconds, so
        // physics still steps about 50 times a real second and motion stays smooth.
        engine::Time::SetFixedDeltaTime(kSlowFixedStep);
        // Waits in real time; two game seconds at this scale would last ten.
        co_await engine::WaitReal(kShotRealSeconds);
        // Paused, or an offer or the shop opened meanwhile: their time scale stands.
        if (std::abs(engine::Time::TimeScale() - kSlowTimeScale) < 1e-6f) engine::Time::SetTimeScale(1.f);
        engine::Time::SetFixedDeltaTime(kFixedStep);
    }
    // After the win has started the end scene owns the camera.
    const MatchFlags* flags = SceneLink<MatchFlags>::Get();
    if (!(flags && flags->LevelWinStarted()))
        if (TPSMonsterTruckCamera* chase = TPSMonsterTruckCamera::Instance()) chase->SetEnabled(true);
    if (LookAtConstraint* look = lookAtConstraint.Get()) look->SetEnabled(false);
    SetEnabled(false);
}

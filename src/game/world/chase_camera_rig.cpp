#include "game/world/chase_camera_rig.h"

#include "game/world/cut_scene_camera_controller.h"
#include "game/world/look_at_constraint.h"
#include "game/world/stress_receiver.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/render/camera.h"
#include "engine/render/focus_blur.h"

using namespace engine;

ChaseCameraRig BuildChaseCameraRig(GameObject* playerCar, const std::string& name, GameObject* parent) {
    ChaseCameraRig r;
    r.rig = GameObject::Create(name, parent);
    r.pivot = GameObject::Create("Pivot", r.rig);
    r.boom = GameObject::Create("Boom", r.pivot);
    r.camera = GameObject::Create("Camera", r.boom);
    r.camera->SetTag("MainCamera");
    r.cam = r.camera->AddComponent<Camera>();
    r.blur = r.camera->AddComponent<FocusBlur>();
    r.blur->focusSize = TPSMonsterTruckCamera::kBlurFocusOpen / TPSMonsterTruckCamera::kBlurFocusUnits;
    r.blur->SetEnabled(false);
    // Rams and blasts shake the camera itself, below the chase rig's own jitter.
    r.camera->AddComponent<StressReceiver>();

    auto* look = r.rig->AddComponent<LookAtConstraint>();
    look->target = playerCar;
    // Added after the camera so it finds it when it wakes.
    r.chase = r.rig->AddComponent<TPSMonsterTruckCamera>();
    r.chase->playerCar = playerCar;
    r.chase->pivot = r.pivot;
    r.chase->boom = r.boom;
    // Switched on by the level's cut-scene spots.
    auto* cut = r.rig->AddComponent<CutSceneCameraController>();
    cut->lookAtConstraint = look;
    cut->SetEnabled(false);
    return r;
}

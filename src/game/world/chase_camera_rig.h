#pragma once
// Builds the chase camera's object tree: what the gameplay scene, tests and demos put in place.
//
//   <name>       TPSMonsterTruckCamera, LookAtConstraint (aimed at the truck),
//                CutSceneCameraController (off until a cut-scene spot takes the view)
//     Pivot      shake pivot
//       Boom     the camera's clear line and framing (TPSMonsterTruckCamera moves it)
//         Camera Camera tagged "MainCamera", FocusBlur (off, open), StressReceiver
#include "engine/core/game_object.h"

#include <string>

class TPSMonsterTruckCamera;

namespace engine {
class Camera;
class FocusBlur;
}  // namespace engine

struct ChaseCameraRig {
    engine::GameObject* rig = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* boom = nullptr;
    engine::GameObject* camera = nullptr;
    TPSMonsterTruckCamera* chase = nullptr;
    engine::Camera* cam = nullptr;
    engine::FocusBlur* blur = nullptr;
};

// playerCar may be null: the camera then takes the active player truck before its first frame.
ChaseCameraRig BuildChaseCameraRig(engine::GameObject* playerCar = nullptr, const std::string& name = "ChaseCamera",
                                   engine::GameObject* parent = nullptr);

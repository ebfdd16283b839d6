#pragma once
// The pieces BuildShowroom puts together: the panel's widgets and the 3D set.
#include "engine/core/math.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class VehicleSelection;

namespace content {

struct ContentDb;

struct ShowroomPanel {
    engine::GameObject* root = nullptr;
    engine::Button *back = nullptr, *next = nullptr, *prev = nullptr, *buy = nullptr, *select = nullptr;
    engine::Button *closeNotEnough = nullptr, *testDrive = nullptr;
    engine::GameObject* notEnoughCash = nullptr;
    engine::Image *speedBar = nullptr, *handlingBar = nullptr, *accelerationBar = nullptr, *brakeBar = nullptr;
    engine::Text *price = nullptr, *coins = nullptr, *name = nullptr, *status = nullptr;
    engine::Text *counter = nullptr, *description = nullptr;
    std::vector<engine::GameObject*> tutorialPanels;
};

// The showroom's UI under `canvas`, stretched over it; left active (the caller hides it).
ShowroomPanel BuildShowroomPanel(engine::GameObject* canvas);

struct ShowroomSet {
    engine::GameObject* environment = nullptr;
    std::vector<engine::GameObject*> trucks;  // by index, each carrying its health component
    engine::GameObject* camera = nullptr;
    engine::GameObject* spotlight = nullptr;
};

// Spacing of the trucks along X, and the camera's place relative to the shown one.
inline constexpr float kShowroomSpacing = 9.f;
inline constexpr glm::vec3 kShowroomCameraOffset{5.4f, 3.1f, -10.6f};
// Where the camera looks, from the truck: left of and below it, so the truck stands right of the
// info card and above the buttons.
inline constexpr glm::vec3 kShowroomLookOffset{-1.7f, -0.4f, 0.f};

// The garage with every truck of `db` standing side by side. Only the first trucks' models are
// built now; the others follow one per frame.
ShowroomSet BuildShowroomSet(const ContentDb& db);
// Points the set's spotlight, turntable and model loader at the showroom.
void LinkShowroomSet(const ShowroomSet& set, VehicleSelection* selection);

}  // namespace content

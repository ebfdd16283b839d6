#pragma once
// The hazards and breakables of a level, as data/hazards.json gives them per level: shuttle trains,
// windows, pools of breakable props and crusher pads (the wreck triggers).
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace content {

// A train shuttling from `from` to `to` (ground points; it faces its way) and back to `from`.
struct TrainDef {
    glm::vec3 from{0.f};
    glm::vec3 to{0.f};
    float speed = 12.f;       // m/s
    float tyresSpeed = 30.f;  // a third of it in degrees per frame
    int cars = 3;             // the engine counts as one
};

// A glass window in a frame, standing on the ground at `position`, turned by `yaw` degrees.
struct WindowDef {
    glm::vec3 position{0.f};
    float yaw = 0.f;
    glm::vec2 size{6.f, 3.f};  // width and height of the pane
};

enum class PropKind { Crate, Barrel };

// A pool of breakable props: `active` of them stand at once at some of `spots`.
struct PropPoolDef {
    PropKind kind = PropKind::Crate;
    std::vector<glm::vec3> spots;
    int active = 3;
    float firstWait = 0.f;  // seconds between the first props coming out
    int spawnChance = 30;   // per 100 hits, an item is thrown up
};

// A crusher pad and the junk cars around it: a junk car pushed onto the pad is wrecked.
struct WreckTriggerDef {
    glm::vec3 position{0.f};  // centre of the pad on the ground
    glm::vec3 size{6.f, 2.f, 6.f};
    float yaw = 0.f;
    std::vector<glm::vec3> junkCars;  // where they stand, on the ground
};

struct HazardsDef {
    std::vector<TrainDef> trains;
    std::vector<WindowDef> windows;
    std::vector<PropPoolDef> propPools;
    std::vector<WreckTriggerDef> wreckTriggers;
    bool Empty() const { return trains.empty() && windows.empty() && propPools.empty() && wreckTriggers.empty(); }
};

}  // namespace content

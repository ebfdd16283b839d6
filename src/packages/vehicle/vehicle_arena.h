#pragma once
// Small driving scenes made in code, shared by tests, benchmarks and the showcase: an arena with
// a triangle-mesh floor, walls, pillars and ramps, and wedge ramps on their own.
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace pkg::vehicle {

struct ArenaLayout {
    float halfSize = 80.f;  // the floor spans ±halfSize in X and Z, walls round it
    int cells = 16;         // floor grid cells per side (two triangles each)
    int pillars = 8;        // square pillars on a ring at half the size
    int ramps = 2;          // wedge ramps on a ring at a quarter of the size
};

// Static, on the Ground layer; the floor's top is at y = 0.
engine::GameObject* BuildArena(const ArenaLayout& layout = {}, engine::GameObject* parent = nullptr);

// A static wedge whose slope starts at `foot` on the ground and rises along the heading `yawDeg`
// over `length` to `height`, then drops straight down; `width` across.
engine::GameObject* BuildRamp(const glm::vec3& foot, float yawDeg, float length, float height, float width = 12.f,
                              engine::GameObject* parent = nullptr);

}  // namespace pkg::vehicle

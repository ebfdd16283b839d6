#pragma once
// Breaks an object into physical pieces: the object is hidden and chunks (boxes and wedges in the
// materials of its mesh renderers, filling their bounds) fly apart outward and up, tumble, land,
// and are removed after a while. Additive (glowing) renderers are left out: a flash breaks into nothing.
#include "engine/core/math.h"
#include "engine/physics/layers.h"

#include <optional>

namespace engine {
class GameObject;
}

namespace pkg::fx {

struct ShatterOptions {
    int pieces = 14;           // chunks in all, shared among the renderers by their size
    float lifetime = 5.f;      // game seconds before the debris is destroyed
    float force = 5.f;         // outward speed of the chunks, m/s
    float upward = 4.f;        // extra upward speed, m/s
    float spin = 8.f;          // largest spin, rad/s
    float density = 250.f;     // kg per cubic metre, for the chunks' mass
    int layer = engine::Layers::DeadVehicle;
    bool hideOriginal = true;  // deactivate the object that broke
    std::optional<glm::vec3> origin;  // where the blow came from; default: the middle of the object
};

// The new debris container (its children are the chunks), or null when `obj` has no visible mesh.
engine::GameObject* Shatter(engine::GameObject* obj, const ShatterOptions& options = {});

}  // namespace pkg::fx

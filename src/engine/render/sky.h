#pragma once
// A procedural sky: zenith-to-horizon gradient, sun glow, drifting clouds and a ring of distant
// mountains. Its float "_Rotation" (degrees) turns the whole sky around the vertical axis:
//   sky->SetFloat("_Rotation", 30.f);
// Other properties: colours "_ZenithColor", "_HorizonColor", "_GroundColor", "_MountainColor",
// "_CloudColor"; floats "_CloudCover" (0..1), "_MountainHeight" (degrees), "_CloudSpeed".
#include "engine/render/material.h"

namespace engine {

struct SkyOptions {
    glm::vec3 zenith{0.20f, 0.42f, 0.78f};
    glm::vec3 horizon{0.72f, 0.82f, 0.92f};
    glm::vec3 ground{0.42f, 0.40f, 0.37f};
    glm::vec3 mountains{0.40f, 0.48f, 0.58f};
    glm::vec3 clouds{1.f, 1.f, 1.f};
    float cloudCover = 0.45f;
    float mountainHeight = 4.f;
    float cloudSpeed = 0.01f;
    float rotation = 0.f;
};

MaterialPtr MakeSkyMaterial(const SkyOptions& options = {});

}  // namespace engine

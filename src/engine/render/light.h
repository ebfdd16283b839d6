#pragma once
// The sun (a directional light shining along its object's forward axis) and the scene-wide render
// settings: hemisphere ambient, fog and the sky material.
#include "engine/core/component.h"
#include "engine/render/material.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    ~Light() override;

    LightType type = LightType::Directional;
    glm::vec3 color{1.f, 0.96f, 0.88f};
    float intensity = 1.f;
    LightShadows shadows = LightShadows::Soft;  // drawn only where the quality level has shadow maps
    float shadowStrength = 0.85f;               // 1: shadowed areas get ambient light only

    // World direction the light travels in.
    glm::vec3 Direction() const;

    // The brightest enabled directional light, or null.
    static Light* Sun();
    static const std::vector<Light*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

struct RenderSettings {
    glm::vec3 ambientSkyColor{0.42f, 0.48f, 0.60f};     // ambient from above
    glm::vec3 ambientGroundColor{0.30f, 0.26f, 0.22f};  // ambient from below
    float ambientIntensity = 1.f;
    bool fog = true;
    glm::vec3 fogColor{0.70f, 0.78f, 0.86f};
    float fogDensity = 0.006f;  // exponential squared, per metre
    MaterialPtr skybox;         // a Sky material (see sky.h); null: cameras clear to their colour
    float shadowDistance = 60.f;  // metres from the camera that the shadow map covers

    // The one set of settings the renderer reads. Reset() restores the defaults.
    static RenderSettings& Get();
    static void Reset();
};

}  // namespace engine

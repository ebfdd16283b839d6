#pragma once
// Small visual scripts of the collectible templates.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class GameObject;
}

namespace content {

// Turns its object about its parent's up axis and bobs it up and down (game time), so a pickup
// catches the eye from the chase camera.
class PickupSpin : public engine::Component {
public:
    float degreesPerSecond = 90.f;
    float bobHeight = 0.15f;
    float bobPerSecond = 0.6f;  // full bobs a second
    float phase = 0.f;          // seconds, so neighbours don't bob in step

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 m_base{0.f};
    float m_angle = 0.f;
};

// Shows `followers` only while this object's mesh renderer is enabled: a collected pickup hides
// its first renderer, and the rest of its model (and its ground ring) goes with it.
class ShowWithRenderer : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> followers;

protected:
    void LateUpdate() override;
};

}  // namespace content

#pragma once
// A perspective camera. Screen points are in window pixels with x to the right and y measured up
// from the BOTTOM edge of the screen (the UI and SDL measure y down from the top: convert with
// Screen::Height() - y). A screen point's z is the distance in front of the camera in metres.
// Projections work headless too: they use Screen's size, which tests and headless runs set.
#include "engine/core/component.h"
#include "engine/render/ray.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClear {
    Skybox,      // the sky material of RenderSettings (solid background colour when there is none)
    SolidColor,  // backgroundColor
    Depth,       // keep colour, clear depth: for overlay cameras
    Nothing,
};

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    glm::vec4 rect{0.f, 0.f, 1.f, 1.f};  // viewport x, y, width, height in 0..1, origin bottom-left
    float depth = 0.f;                   // cameras draw in increasing depth order
    CameraClear clearFlags = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    uint32_t cullingMask = 0xffffffffu;  // bit n set: objects on layer n are drawn

    float Aspect() const;
    // Viewport in screen pixels: x, y (from the bottom), width, height.
    glm::vec4 PixelRect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
    static Camera* main();
    // Enabled cameras on active objects, sorted by depth (stable).
    static std::vector<Camera*> AllByDepth();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

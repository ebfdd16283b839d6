/*
 * Lists enabled cameras in the shared RenderState and converts points between world, viewport and
 * screen. Viewport x and y run from 0 to 1 across the camera's rectangle, and z is the distance in
 * front of the camera. Going out uses the view and projection matrices; coming back uses the field
 * of view directly. Both rely on PixelRect for the rectangle and its aspect.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/render/render_state.h"
#include "engine/window/screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {
std::vector<Camera*>& Registry() { return RenderState::Current().cameras; }
}  // namespace

Camera::~Camera() {
    // The render state may already be gone when a camera is destroyed.
    if (RenderState* r = RenderState::TryCurrent()) std::erase(r->cameras, this);
}

void Camera::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Camera::OnDisable() { std::erase(Registry(), this); }

// Takes the first enabled camera with the tag, else the one enabled earliest, else null.
Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return Registry().empty() ? nullptr : Registry().front();
}

std::vector<Camera*> Camera::AllByDepth() {
    std::vector<Camera*> out = Registry();
    // Stable, so cameras of equal depth keep the order they were enabled in.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::vec4 Camera::PixelRect() const {
    const glm::vec2 s(Screen::Size());
    const glm::vec4 r = glm::clamp(rect, glm::vec4(0.f), glm::vec4(1.f));
    // At least one pixel each way, so Aspect never divides by zero. The right half of a 1920 by
    // 1080 screen gives (960, 0, 960, 1080).
    return {r.x * s.x, r.y * s.y, std::max(1.f, r.z * s.x), std::max(1.f, r.w * s.y)};
}

float Camera::Aspect() const {
    const glm::vec4 p = PixelRect();
    return p.z / p.w;
}

glm::mat4 Camera::ViewMatrix() const {
    // The camera's own frame is already view space (+X right, +Y up, +Z into the screen).
    const Transform& t = transform();
    // Inverse of the camera's pose: undo the position, then the rotation. Scale is left out.
    return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1.f), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float n = std::max(1e-4f, nearClipPlane);
    // Keeps far beyond near, as the projection divides by their difference.
    const float f = std::max(n * 1.001f, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-2f, 179.f)), Aspect(), n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    const float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. A negative z means the point is behind the camera,
    // where x and y mislead.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec2 ndc = glm::vec2(viewport) * 2.f - 1.f;
    // With a 60 degree field, aspect 2 and viewport (1, 0.5, 10), this gives about (11.5, 0, 10).
    const glm::vec3 local(ndc.x * t * Aspect() * viewport.z, ndc.y * t * viewport.z, viewport.z);
    return transform().Position() + transform().Rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec4 r = PixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane});
    return {nearPoint, glm::normalize(nearPoint - transform().Position())};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec4 r = PixelRect();
    return ViewportPointToRay({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w});
}

}  // namespace engine

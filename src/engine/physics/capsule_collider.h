#pragma once
// A capsule around `center` along a local axis (0 = X, 1 = Y, 2 = Z); `height` is end to end,
// caps included, so it is never less than twice the radius.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& c) { m_center = c; ShapeChanged(); }
    float Radius() const { return m_radius; }
    void SetRadius(float r) { m_radius = r; ShapeChanged(); }
    float Height() const { return m_height; }
    void SetHeight(float h) { m_height = h; ShapeChanged(); }
    int Direction() const { return m_direction; }
    void SetDirection(int axis) { m_direction = axis < 0 || axis > 2 ? 1 : axis; ShapeChanged(); }

private:
    glm::vec3 m_center{0.f};
    float m_radius = 0.5f;
    float m_height = 2.f;
    int m_direction = 1;
};

}  // namespace engine

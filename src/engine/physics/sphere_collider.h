#pragma once
// A sphere around `center` (local space); the radius scales with the largest axis of the object.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& c) { m_center = c; ShapeChanged(); }
    float Radius() const { return m_radius; }
    void SetRadius(float r) { m_radius = r; ShapeChanged(); }

private:
    glm::vec3 m_center{0.f};
    float m_radius = 0.5f;
};

}  // namespace engine

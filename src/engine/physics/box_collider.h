#pragma once
// An oriented box around `center` (local space), `size` edge lengths, scaled with the object.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    const glm::vec3& Center() const { return m_center; }
    void SetCenter(const glm::vec3& c) { m_center = c; ShapeChanged(); }
    const glm::vec3& Size() const { return m_size; }
    void SetSize(const glm::vec3& s) { m_size = s; ShapeChanged(); }

private:
    glm::vec3 m_center{0.f};
    glm::vec3 m_size{1.f};
};

}  // namespace engine

#pragma once
// Pushes its object's Rigidbody every fixed step with a force and a torque, each given in world
// axes or in the body's own (relative) axes. Disable it to stop pushing.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;

class ConstantForce : public Component {
public:
    const glm::vec3& Force() const { return m_force; }
    void SetForce(const glm::vec3& f) { m_force = f; }
    const glm::vec3& RelativeForce() const { return m_relativeForce; }
    void SetRelativeForce(const glm::vec3& f) { m_relativeForce = f; }
    const glm::vec3& Torque() const { return m_torque; }
    void SetTorque(const glm::vec3& t) { m_torque = t; }
    const glm::vec3& RelativeTorque() const { return m_relativeTorque; }
    void SetRelativeTorque(const glm::vec3& t) { m_relativeTorque = t; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    Ref<Rigidbody> m_body;
    glm::vec3 m_force{0.f};
    glm::vec3 m_relativeForce{0.f};
    glm::vec3 m_torque{0.f};
    glm::vec3 m_relativeTorque{0.f};
};

}  // namespace engine

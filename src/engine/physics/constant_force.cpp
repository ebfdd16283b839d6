/*
 * Feeds up to four stored pushes into the object's Rigidbody on each fixed step, looking the body
 * up again whenever the kept reference is empty.
 */
#include "engine/physics/constant_force.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void ConstantForce::Start() {
    m_body = GetComponent<Rigidbody>();
    if (!m_body) Log::Warning("ConstantForce on {} has no Rigidbody to push", gameObject()->Name());
}

void ConstantForce::FixedUpdate() {
    Rigidbody* rb = m_body.Get();
    if (!rb) {
        rb = GetComponent<Rigidbody>();  // added after Start
        m_body = rb;
        if (!rb) return;
    }
    // Zero vectors are skipped, so an unset push makes no call on the body.
    const glm::vec3 zero(0.f);
    if (m_force != zero) rb->AddForce(m_force);
    if (m_relativeForce != zero) rb->AddRelativeForce(m_relativeForce);
    if (m_torque != zero) rb->AddTorque(m_torque);
    if (m_relativeTorque != zero) rb->AddRelativeTorque(m_relativeTorque);
}

}  // namespace engine

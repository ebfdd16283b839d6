/*
 * Reports what a wheel last touched, where its effect object is and how far its spring is
 * squeezed, from state written elsewhere.
 */
#include "packages/vehicle/wheel_collider.h"

#include "engine/physics/collider.h"

#include <algorithm>

namespace pkg::vehicle {

using namespace engine;

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!m_grounded) return false;
    hit = m_hit;
    hit.collider = m_hitCollider.Get();
    return true;
}

GameObject* WheelCollider::EffectObject() const {
    Transform* child = transform().ChildCount() > 0 ? transform().GetChild(0) : nullptr;
    return child ? child->gameObject() : nullptr;
}

float WheelCollider::Compression() const {
    if (!m_grounded || settings.suspensionTravel <= 0.f) return 0.f;
    // With rest length 1.0 and travel 0.7, a current length of 0.65 gives 0.5.
    return std::clamp((settings.suspensionRestLength - m_suspensionLength) / settings.suspensionTravel, 0.f, 1.f);
}

}  // namespace pkg::vehicle

/*
 * Poses a figure procedurally from sine waves. Each frame the animator's state selects two arm
 * angles and a body height, which are then written to the limbs. Every pose is computed from the
 * running time alone, so a state change takes effect immediately without blending.
 */
#include "game/match/hud/celebration_pose.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/ui/animator.h"

#include <cmath>

namespace {

// Swings an arm out to the side by `raise` degrees (0 hanging, 180 straight up).
void Arm(const engine::Ref<engine::GameObject>& arm, float raise, float side) {
    if (engine::GameObject* a = arm.Get())
        a->transform().SetLocalRotation(glm::angleAxis(glm::radians(raise * side), glm::vec3(0.f, 0.f, 1.f)));
}

}  // namespace

int CelebrationPose::State() const {
    const auto* anim = GetComponent<engine::Animator>();
    return anim ? anim->GetInteger("state") : 0;
}

void CelebrationPose::Update() {
    m_time += engine::Time::UnscaledDeltaTime();
    const float t = m_time;
    float left = 10.f, right = 10.f, lift = 0.f;
    switch (State()) {
        case 1:  // both arms up, bouncing on the toes
            // The arms swing between 143 and 167 degrees. The absolute sine at half the rate gives
            // one hop per arm swing.
            left = right = 155.f + 12.f * std::sin(t * 9.f);
            lift = 0.06f * std::fabs(std::sin(t * 4.5f));
            break;
        case 2:  // fist pump
            // The inner term runs from 0 to 1, so the fist pumps between 120 and 170 degrees.
            right = 120.f + 50.f * (0.5f + 0.5f * std::sin(t * 8.f));
            left = 25.f;
            break;
        case 3:  // waving
            left = 150.f + 25.f * std::sin(t * 10.f);
            right = 15.f;
            break;
        case 4:  // jumping with arms in a V
            left = right = 140.f;
            lift = 0.45f * std::fabs(std::sin(t * 3.5f));
            break;
        default:
            break;
    }
    Arm(leftArm, left, -1.f);
    Arm(rightArm, right, 1.f);
    if (engine::GameObject* b = body.Get()) {
        glm::vec3 p = b->transform().LocalPosition();
        // Only the height is overwritten, so states without a lift bring the body back to 0.
        p.y = lift;
        b->transform().SetLocalPosition(p);
    }
}

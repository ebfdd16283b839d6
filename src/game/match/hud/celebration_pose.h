#pragma once
// The end stage's driver figure: its Animator's int "state" picks how it celebrates
// (1 both arms up and bouncing, 2 fist pump, 3 waving, 4 jumping; anything else stands still).
// Moves the figure's limbs each frame on unscaled time, so it cheers at the win's slow time scale.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class CelebrationPose : public engine::Component {
public:
    // Arms pivot at the shoulder and hang down their local -Y; the right arm sits on +X.
    engine::Ref<engine::GameObject> body, leftArm, rightArm;

    int State() const;

protected:
    void Update() override;

private:
    float m_time = 0.f;
};

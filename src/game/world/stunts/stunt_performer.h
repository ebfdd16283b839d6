#pragma once
// A one-shot spin trigger: the first time the player truck drives through it, its centre of mass
// is lifted and `forceToApply` spins it (in its own axes) for about 60 frames; then the trigger is
// spent for the rest of the match.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Collider;
class ConstantForce;
class Transform;
}  // namespace engine

class StuntPerformer : public engine::Component {
public:
    static constexpr int kSpinFrames = 60;

    bool stuntCompletedFlag = false;
    glm::vec3 forceToApply{0.f, 180000.f, 0.f};
    // The player truck's centre-of-mass marker's local position, taken before the first frame.
    glm::vec3 initialComPosition{0.f};

    // A spin is under way.
    bool Spinning() const { return m_spinning; }

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine Spin(engine::Ref<engine::GameObject> truck);
    bool m_spinning = false;
    bool m_haveCom = false;
};

#pragma once
// Keeps its object turned toward a target after the frame's updates. The chase rig carries one for
// the moments another script hands the view over; the rig switches it off again after its own step.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

class LookAtConstraint : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    glm::vec3 worldUp = engine::kUp;

protected:
    void LateUpdate() override {
        if (engine::GameObject* t = target.Get()) transform().LookAt(t->transform().Position(), worldUp);
    }
};

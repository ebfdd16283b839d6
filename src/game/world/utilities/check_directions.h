#pragma once
// A content diagnostic: logs, as an error every frame, the whole degrees between its forward axis
// and `target`'s.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class CheckDirections : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    // The angle logged, in whole degrees (0 to 180).
    static int AngleBetween(const glm::vec3& a, const glm::vec3& b);

protected:
    void Update() override;
};

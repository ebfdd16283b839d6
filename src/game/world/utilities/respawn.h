#pragma once
// A catch area: whatever enters its trigger is moved to `RespawnNode`.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class Respawn : public engine::Component {
public:
    engine::Ref<engine::GameObject> RespawnNode;

    void OnTriggerEnter(engine::Collider* other) override;
};

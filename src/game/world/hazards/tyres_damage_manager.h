#pragma once
// A wheel of an enemy car that comes off after repeated hits: each counted hit (a body of one of
// `tagsToDetect` entering the wheel's trigger, at least 0.5 s after the last) takes 20 health; at 0
// a loose copy falls away, the wheel itself is hidden and its collider's object shrinks to a stub.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class TyresDamageManager : public engine::Component {
public:
    static constexpr float kHitSpacing = 0.5f;
    static constexpr float kHitDamage = 20.f;
    static constexpr float kStubScale = 0.35f;

    std::vector<std::string> tagsToDetect;
    float Health = 100.f;
    engine::Ref<engine::GameObject> wheelCollider;
    float lastDamageTime = 0.f;
    // The loose copy, once the wheel came off.
    engine::Ref<engine::GameObject> newTyre;
    bool isDamaged = false;

    void OnTriggerEnter(engine::Collider* other) override;
};

#pragma once
// On the player truck: the truck that became active last is the one instance.
#include "engine/core/component.h"
#include "engine/core/object.h"

class PlayerDead : public engine::Component {
public:
    static PlayerDead* Instance() { return s_instance.Get(); }

protected:
    void OnEnable() override { s_instance = this; }

private:
    inline static engine::Ref<PlayerDead> s_instance;
};

#pragma once
// On every enemy car template: its weapons, hidden until the group that spawns it arms them, and
// the two flags the cinematic cameras read.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}
namespace pkg::weapons {
class WeaponRig;
}

class EnemiesShootingReferences : public engine::Component {
public:
    engine::Ref<engine::GameObject> gunObject;              // inactive in the template
    engine::Ref<engine::GameObject> missileLauncherObject;  // inactive in the template
    engine::Ref<pkg::weapons::WeaponRig> weaponRig;
    bool isBoss = false;        // set in the template
    bool isFirstEnemy = false;  // set by the spawner
};

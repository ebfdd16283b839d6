#pragma once
// Shows the stored truck choice among trucks already placed in a scene (menus, showcases).
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}

class EnableSelectedPlayer : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> playerCars;

protected:
    void OnEnable() override;
};

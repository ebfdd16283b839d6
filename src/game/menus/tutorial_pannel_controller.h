#pragma once
// The showroom's first-run tutorial: its panels come up on every showroom visit until the first
// match has been entered, and one of its buttons picks a fixed test truck.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
}

class TutorialPannelController : public engine::Component {
public:
    static constexpr int kTestingVehicle = 17;

    bool isTutorial = false;
    std::vector<engine::Ref<engine::GameObject>> pannelToEnable;

    // Shows the test truck (when there is one) and goes on as the select button would.
    void SelecTestingVehicle();

protected:
    void OnEnable() override;
};

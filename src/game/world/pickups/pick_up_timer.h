#pragma once
// A delayed action that runs from an object of its own at the scene root, so it still comes when
// the pickup that asked for it has been hidden, deactivated with its placement, or destroyed.
#include "engine/core/component.h"
#include "engine/core/routine.h"

#include <functional>

class PickUpTimer : public engine::Component {
public:
    // Runs `action` after `gameSeconds` of game time (stands still at time scale 0). The timer
    // goes with the scene that is active now.
    static void After(float gameSeconds, std::function<void()> action);

private:
    engine::Routine Run(float gameSeconds, std::function<void()> action);
};

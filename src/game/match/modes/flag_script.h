#pragma once
// On the flag-mode flag: turns to face the player's truck, standing upright, and on a car driving
// into its trigger (the player's truck or an opponent) goes away and tells the flag-mode handler.
#include "engine/core/component.h"

class FlagScript : public engine::Component {
protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

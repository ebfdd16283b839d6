#pragma once
// On the flag-mode flag: turns to face the player's truck, standing upright, and on a car driving
// into its trigger (the player's truck or an opponent) goes away, remembers who took it and says
// so. One flag is one car's: a second car touching it in the same step finds it taken.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

class FlagScript : public engine::Component {
public:
    // Raised at each capture; the flag-mode handler passes it on as its `onFlagCaptured`.
    engine::Event<> onCaptured;
    // The car (its root, the one with the flag counter) that took the flag last.
    engine::Ref<engine::GameObject> takenBy;

    // A touch of this flag counts for `car` while the flag is up, or when `car` is the one that
    // has just taken it.
    bool CountsFor(const engine::GameObject* car) const;

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

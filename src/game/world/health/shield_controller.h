#pragma once
// The shield's timer: once started it runs ten seconds of game time, then calls back and takes the
// shield object down.
#include "engine/core/component.h"

#include <functional>

class ShieldController : public engine::Component {
public:
    static constexpr float kShieldSeconds = 10.f;

    bool isStartTime = false;
    // Game seconds left.
    float time = kShieldSeconds;
    // Called once when the time is up.
    std::function<void()> isShieldDeactive;

    // (Re)starts the full ten seconds; a running timer's old callback is dropped.
    void ShieldTimer(std::function<void()> callback);

protected:
    void Update() override;
};

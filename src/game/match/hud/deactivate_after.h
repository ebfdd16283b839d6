#pragma once
// Switches its own object off a while after each time it is switched on (banners and warnings).
#include "engine/core/component.h"

class DeactivateAfter : public engine::Component {
public:
    float seconds = 2.f;
    bool useUnscaledTime = false;  // game time by default: a paused banner waits with the game

protected:
    void OnEnable() override { m_time = 0.f; }
    void Update() override;

private:
    float m_time = 0.f;
};

#pragma once
// On every enemy car: raised once when it dies; takes the car off the live-enemy list.
#include "engine/core/component.h"
#include "engine/core/event.h"

class EnemyDeadAI : public engine::Component {
public:
    engine::Event<> OnDead;

    void Death();

protected:
    void Start() override;

private:
    bool m_listening = false;
};

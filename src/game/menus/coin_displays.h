#pragma once
// Two balance displays: UpdateCoinBar polls once a game second (so it also shows writes that skip
// the wallet's event); CoinsUpdater shows the balance whenever the wallet reports a change.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class UpdateCoinBar : public engine::Component {
public:
    engine::Ref<engine::Text> coinsText;
    double lastTimeUpdate = -1e9;

protected:
    void Update() override;
};

class CoinsUpdater : public engine::Component {
public:
    engine::Ref<engine::Text> coinsText;
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Event<>::Id m_listener = 0;
};

#pragma once
// Shows the coin balance. Polls the stored balance, so writers that skip the wallet's event (the
// showroom's purchase) show up as well.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>

namespace engine {
class Text;
}

class CoinsLabel : public engine::Component {
public:
    engine::Ref<engine::Text> text;  // the Text on this object when unset
    // 1234567 as "1,234,567".
    static std::string Format(int coins);

protected:
    void OnEnable() override { Refresh(true); }
    void Update() override { Refresh(false); }

private:
    void Refresh(bool force);
    int m_shown = 0;
    bool m_valid = false;
};

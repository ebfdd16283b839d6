#pragma once
// A debugging overlay for the full-screen adapter: each frame its three texts show which kinds
// have a load in flight ("isInterstitialInProgress True" ...). Placed in a scene at will.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class TestingScript : public engine::Component {
public:
    engine::Ref<engine::Text> a, b, c;

protected:
    void Update() override;
};

#pragma once
// The control-type choice on the gameplay pause panel: touch-screen buttons or the on-screen
// steering wheel, applied to the vehicle package at once and stored for the next match.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class PausePannelSettings : public engine::Component {
public:
    // The two choice buttons; child 0 of each is its selection mark.
    engine::Ref<engine::GameObject> steeringWheel, touchControlsImage;

    void SelectSteeringWheel();
    void SelectTouchControl();

protected:
    // The pause panel opening: mark what the package is set to.
    void OnEnable() override;

private:
    void Mark(bool wheel);
};

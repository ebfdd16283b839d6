#pragma once
// Drag to orbit, for the gameplay scene: drags turn the orbit angles, and the object eases toward
// them after every update. While the player truck drives faster than 10 km/h, a turned orbit
// swings back behind the truck after 2 seconds.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class GameObject;
}

class OnDragRotationHandler : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float kResetSpeedKmh = 10.f;
    static constexpr float kResetAfter = 2.f;  // game seconds

    float orbitX = 0.f;  // degrees, yaw
    float orbitY = 0.f;  // degrees, pitch
    float minOrbitY = -20.f;
    float maxOrbitY = 80.f;
    float orbitXSpeed = 7.5f;
    float orbitYSpeed = 5.f;
    float orbitResetTimer = 0.f;
    float rotationDampingSpeed = 5.f;  // scene data
    // Set in the scene: the object turned; this component's own object when unset.
    engine::Ref<engine::GameObject> target;

    // `delta`: the pointer's movement since the last event, window pixels (y measured down).
    void OnDrag(const engine::PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }

protected:
    void Update() override;
    void LateUpdate() override;
};

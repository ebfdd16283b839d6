#pragma once
// Resizes an interface element while its handle (this object) is dragged around a reference
// point: every frame the element grows or shrinks by a step, depending on the handle's quadrant.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

enum class ScaleType { BottomLeft = 0, TopRight = 1 };

// BottomLeft: grows while the handle is above and right of the reference, shrinks in the other
// quadrants. TopRight: grows below and left. On either axis line nothing changes.
class SettingUIScale : public engine::Component {
public:
    bool _enabled = true;
    bool debugMode = false;
    engine::Ref<engine::GameObject> objectToScale;
    ScaleType scaleType = ScaleType::BottomLeft;
    engine::Ref<engine::GameObject> referenceObjectTransform;
    glm::vec3 scaleVector{0.01f};

protected:
    void Update() override;
};

// The same with a fixed step of 0.01, starting switched off.
class SettingUIScale1 : public engine::Component {
public:
    bool _enabled = false;
    bool debugMode = false;
    engine::Ref<engine::GameObject> objectToScale;
    ScaleType scaleType = ScaleType::BottomLeft;
    engine::Ref<engine::GameObject> referenceObjectTransform;

protected:
    void Update() override;
};

// One frame of either scaler: +1 grow, -1 shrink, 0 leave, for a handle at `handle`.
int ScaleDirection(ScaleType type, glm::vec3 handle, glm::vec3 reference);

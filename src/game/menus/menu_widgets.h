#pragma once
// Two small helpers of the menu scene: an object that outlives the scene it starts in, and a
// rating picture that always shows at least 83 percent full.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

class DontDestroyOnLoadInstance : public engine::Component {
protected:
    void Awake() override;
};

class RatingPngSetter : public engine::Component {
public:
    static constexpr float kMinFill = 0.83f;
    engine::Ref<engine::Image> image;  // the Image on this object when unset

protected:
    void OnEnable() override;
};

#pragma once
// On the flag-mode HUD, under the timer: a flag marker that slides along a strip towards where the
// flag stands, seen from the chase camera (pinned to an end while it is behind), with the distance
// to it. Hidden while the flag is away between captures.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class FlagCompass : public engine::Component {
public:
    engine::Ref<engine::RectTransform> marker;
    engine::Ref<engine::Text> distanceText;
    // Half the strip, in the marker's parent's units; degrees off the view that reach its end.
    float halfWidth = 200.f;
    float fieldDegrees = 90.f;

    // Where the marker goes for a bearing in degrees (positive to the right).
    float MarkerX(float bearing) const;

protected:
    void LateUpdate() override;

private:
    int m_shownMetres = -1;
};

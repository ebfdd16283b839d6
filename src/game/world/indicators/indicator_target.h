#pragma once
// On each tracked vehicle: its indicator panel (made before the first frame from the viewer's or
// its own template), shown and placed by the viewer; hidden and shown with the vehicle.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <string>

class IndicatorViewer;
class IndicatorPanel;

class IndicatorTarget : public engine::Component {
public:
    std::string CustomIndicatorPanel;
    glm::vec2 onScreenOffset{0.f};
    bool ForceOnScreen = false;
    bool ForceOffScreen = false;
    engine::Ref<IndicatorViewer> viewer;
    engine::Ref<IndicatorPanel> IPanel;
    bool isVisable = false;
    bool isOnScreenEnabled = false;
    bool isOffScreenEnabled = false;
    float distanceFromViewer = 0.f;

    // The viewer's per-target step: project, choose the part, place and scale it.
    void UpdateIndicator();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void CreateIndicator();
    void AddToTargets();
    void RemoveFromTargets();
    void ShowOnScreen(bool show);
    void ShowOffScreen(bool show);
    void PlacePanel(const glm::vec3& screenPixels);
    void ApplyScale(float d);
};

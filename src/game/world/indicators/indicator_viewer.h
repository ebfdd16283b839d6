#pragma once
// The enemy indicators' one viewer, on the camera side: every UpdateInterval it places each
// tracked target's panel — over the vehicle with its health bar while it is on screen, an arrow
// pinned to the screen edge toward it when it is not — scaled by distance and hidden when far.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class IndicatorTarget;

class IndicatorViewer : public engine::Component {
public:
    enum class Transitions { None = 0, Slide = 1, Fade = 2, Rotate = 3, RotateReverse = 4, Scale = 5 };

    // What all viewers share: the tracking switches and the tracked targets.
    struct SharedState {
        bool isTracking = true;
        bool trackOnScreen = true;
        bool trackOffScreen = true;
        std::vector<engine::Ref<IndicatorTarget>> Targets;
    };
    static SharedState& Shared();

    // Template of the indicator a target gets when it names none of its own.
    std::string DefaultIndicatorPanel;
    engine::Ref<engine::Camera> ViewerCamera;
    engine::Ref<engine::GameObject> ViewerObject;
    int CanvasSortingOrder = -100;
    float UpdateInterval = 0.015f;
    float IndicatorEdgeDistance = 0.9f;
    float TargetEdgeDistance = 0.95f;
    bool DisableOnDistance = true;
    float DisableDistance = 100.f;
    bool OffScreenRotates = true;
    bool AutoScale = true;
    float ScalingFactor = 10.f;
    float MinScaleSize = 0.2f;
    float MaxScaleSize = 100.f;
    float TransitionDuration = 0.25f;
    Transitions OnScreenEnableTransition = Transitions::Scale;
    Transitions OnScreenDisableTransition = Transitions::Scale;
    Transitions OffScreenEnableTransition = Transitions::Scale;
    Transitions OffScreenDisableTransition = Transitions::Scale;
    // Parent of every indicator panel; made at creation when content gave none.
    engine::Ref<engine::GameObject> indicatorCanvas;

    static constexpr const char* kCanvasName = "Indicator_Canvas";
    static constexpr int kCanvasLayer = 16;

    // The screen test: within TargetEdgeDistance of the screen and between the camera's planes.
    bool OnScreen(const glm::vec3& screenPoint, glm::vec2 screen) const;
    // Where an off-screen arrow goes for screen point p (pixels, z the view depth), and its turn
    // (degrees about the view axis).
    struct EdgePlacement {
        glm::vec3 position{0.f};
        float angle = 0.f;
    };
    EdgePlacement EdgePosition(const glm::vec3& p, glm::vec2 screen) const;
    // Indicator scale at distance d (x = y; z is 0).
    glm::vec3 DistanceScale(float d) const;
    // Window pixels per canvas unit of the indicator canvas.
    float CanvasScale() const;

    void TrackTarget(engine::GameObject* target);
    void UntrackTarget(engine::GameObject* target);
    IndicatorTarget* GetIndicatorTarget(engine::GameObject* target) const;
    static void SetTracking(bool trackOnScreen, bool trackOffScreen);
    static void StartTracking();
    static void StopTracking();

    // One pass over every target (what the loop runs each interval).
    void UpdateAll();
    // The camera projecting the targets: ViewerCamera, else the main camera.
    engine::Camera* ViewCamera();
    engine::GameObject* Viewer();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Loop();
    void CreateCanvas();
    engine::RoutineHandle m_loop;
};

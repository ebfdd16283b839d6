/*
 * Runs the loop that refreshes indicator targets and does the screen geometry they ask for. Awake
 * fills in a camera, viewer object and canvas where none is set. While enabled, Loop walks the
 * shared target list at a set interval, and a target's UpdateIndicator calls back into OnScreen,
 * EdgePosition, DistanceScale and CanvasScale. The list and the tracking switches live in a slot
 * of the engine context, not in the viewer, so targets reach them without one.
 */
#include "game/world/indicators/indicator_viewer.h"

#include "game/world/indicators/indicator_target.h"
#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/screen.h"

#include <algorithm>
#include <cmath>

IndicatorViewer::SharedState& IndicatorViewer::Shared() { return engine::Context::Get().Slot<SharedState>(); }

void IndicatorViewer::Awake() {
    if (!ViewerCamera) ViewerCamera = engine::Camera::main();
    if (!ViewerObject) ViewerObject = gameObject();
    if (!indicatorCanvas) CreateCanvas();
}

void IndicatorViewer::CreateCanvas() {
    engine::GameObject* c = engine::GameObject::Create(kCanvasName);
    c->SetLayer(kCanvasLayer);
    c->AddComponent<engine::RectTransform>();
    auto* canvas = c->AddComponent<engine::Canvas>();
    canvas->sortOrder = CanvasSortingOrder;
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920.f, 1080.f};
    canvas->scaleFactor = 1.f;
    indicatorCanvas = c;
    // The match hides it behind the near-death offer and after a loss.
    if (WorldScene* scene = SceneLink<WorldScene>::Get()) scene->AdoptIndicationCanvas(c);
}

void IndicatorViewer::OnEnable() {
    // Stopping the old loop first keeps a second one from running beside it.
    StopRoutine(m_loop);
    m_loop = StartRoutine(Loop());
}

void IndicatorViewer::OnDisable() {
    StopRoutine(m_loop);
    m_loop = {};
}

engine::Routine IndicatorViewer::Loop() {
    for (;;) {
        // The loop keeps waiting while tracking is off, so StartTracking takes effect by the next
        // pass.
        if (Shared().isTracking) UpdateAll();
        co_await engine::Wait(UpdateInterval);
    }
}

void IndicatorViewer::UpdateAll() {
    SharedState& s = Shared();
    // A target may leave the list while it is updated (its vehicle destroyed): walk by index.
    for (size_t i = 0; i < s.Targets.size(); ++i)
        if (IndicatorTarget* t = s.Targets[i].Get()) t->UpdateIndicator();
}

engine::Camera* IndicatorViewer::ViewCamera() {
    // Looked up again while the reference is empty, for instance if there was no main camera at
    // Awake.
    if (!ViewerCamera) ViewerCamera = engine::Camera::main();
    return ViewerCamera.Get();
}

engine::GameObject* IndicatorViewer::Viewer() {
    if (!ViewerObject) ViewerObject = gameObject();
    return ViewerObject.Get();
}

bool IndicatorViewer::OnScreen(const glm::vec3& p, glm::vec2 screen) const {
    // The edge value is a share of the screen: 0.9 on a 1920 wide screen accepts x between 192 and
    // 1728. The depth must also lie between the clip planes.
    const float e = TargetEdgeDistance;
    const engine::Camera* cam = ViewerCamera.Get();
    const float nearPlane = cam ? cam->nearClipPlane : 0.f;
    const float farPlane = cam ? cam->farClipPlane : 1e30f;
    return p.x > screen.x * (1.f - e) && p.x < screen.x * e && p.y > screen.y * (1.f - e) && p.y < screen.y * e &&
           p.z > nearPlane && p.z < farPlane;
}

IndicatorViewer::EdgePlacement IndicatorViewer::EdgePosition(const glm::vec3& p, glm::vec2 screen) const {
    const glm::vec3 c(screen * 0.5f, 0.f);
    glm::vec3 q = p - c;
    // Behind the camera the projection is mirrored through the centre.
    if (q.z < 0.f) q = -q;
    const float a = std::atan2(q.y, q.x) - glm::half_pi<float>();
    const float m = std::cos(a) / std::sin(a);
    const glm::vec2 b = glm::vec2(c) * IndicatorEdgeDistance;
    // The line from the centre is cut with the top or bottom edge first, then with a side if that
    // point lies too far out. On 1920 x 1080 with an edge share of 0.9, a target in front at
    // (2960, 1040) has m = -0.25: the top cut gives (1944, 486), the side cut (864, 216), and
    // adding the centre gives (1824, 756) at about -76 degrees.
    glm::vec2 r = std::cos(a) > 0.f ? glm::vec2(-b.y / m, b.y) : glm::vec2(b.y / m, -b.y);
    if (r.x > b.x)
        r = {b.x, -b.x * m};
    else if (r.x < -b.x)
        r = {-b.x, b.x * m};
    return {{r.x + c.x, r.y + c.y, p.z}, glm::degrees(a)};
}

glm::vec3 IndicatorViewer::DistanceScale(float d) const {
    // Size falls with distance: a factor of 10 gives 0.5 at distance 20, before the limits below.
    // Distance 0 takes the maximum instead of dividing.
    const float s = d > 0.f ? ScalingFactor / d : MaxScaleSize;
    glm::vec3 v(s, s, 0.f);
    if (!(v.x > MinScaleSize && v.y > MinScaleSize)) v = {MinScaleSize, MinScaleSize, 0.f};
    else if (!(v.x < MaxScaleSize && v.y < MaxScaleSize)) v = {MaxScaleSize, MaxScaleSize, 0.f};
    return v;
}

float IndicatorViewer::CanvasScale() const {
    const engine::GameObject* c = indicatorCanvas.Get();
    const engine::Canvas* canvas = c ? c->GetComponent<engine::Canvas>() : nullptr;
    return canvas ? canvas->ScaleFor(engine::Screen::Size()) : 1.f;
}

void IndicatorViewer::TrackTarget(engine::GameObject* target) {
    if (!target) return;
    IndicatorTarget* t = target->GetComponent<IndicatorTarget>();
    if (!t) {
        target->AddComponent<IndicatorTarget>();
        return;
    }
    SharedState& s = Shared();
    if (std::find(s.Targets.begin(), s.Targets.end(), engine::Ref<IndicatorTarget>(t)) != s.Targets.end()) {
        engine::Log::Info("Target is already being tracked.");
        return;
    }
    // Listed before enabling, so OnEnable finds it there and adds no second entry.
    s.Targets.emplace_back(t);
    t->SetEnabled(true);
}

void IndicatorViewer::UntrackTarget(engine::GameObject* target) {
    IndicatorTarget* t = GetIndicatorTarget(target);
    if (!t) return;
    t->SetEnabled(false);
    auto& v = Shared().Targets;
    v.erase(std::remove(v.begin(), v.end(), engine::Ref<IndicatorTarget>(t)), v.end());
}

IndicatorTarget* IndicatorViewer::GetIndicatorTarget(engine::GameObject* target) const {
    return target ? target->GetComponent<IndicatorTarget>() : nullptr;
}

void IndicatorViewer::SetTracking(bool onScreen, bool offScreen) {
    Shared().trackOnScreen = onScreen;
    Shared().trackOffScreen = offScreen;
}

void IndicatorViewer::StartTracking() { Shared().isTracking = true; }
// Panels are hidden by their targets' LateUpdate; the list is kept, so StartTracking can bring
// them back.
void IndicatorViewer::StopTracking() { Shared().isTracking = false; }

/*
 * Builds a screen indicator for the vehicle it sits on and keeps the fitting part of it in view.
 * Awake finds the viewer, and Start copies the panel template, hangs it under the viewer's canvas
 * and links it to the vehicle's health. After that the viewer calls UpdateIndicator for listed
 * targets; it projects the vehicle, picks the on-screen part or the edge arrow, and moves and
 * scales the panel. The two enabled flags remember which part was last asked for, so a transition
 * starts on a change and not on each update.
 */
#include "game/world/indicators/indicator_target.h"

#include "game/world/damage_manager.h"
#include "game/world/indicators/indicator_panel.h"
#include "game/world/indicators/indicator_viewer.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/window/screen.h"

#include <algorithm>

namespace {

using Kind = IndicatorViewer::Transitions;

void SetAnchored(engine::GameObject* g, glm::vec2 p) {
    if (auto* rt = g->GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition(p);
    else
        g->transform().SetLocalPosition(glm::vec3(p, 0.f));
}

}  // namespace

void IndicatorTarget::Awake() { viewer = engine::TheWorld().FindObjectOfType<IndicatorViewer>(); }

void IndicatorTarget::Start() { CreateIndicator(); }

void IndicatorTarget::CreateIndicator() {
    IndicatorViewer* v = viewer.Get();
    if (!v) return;
    const std::string& name = CustomIndicatorPanel.empty() ? v->DefaultIndicatorPanel : CustomIndicatorPanel;
    if (name.empty()) return;
    engine::GameObject* copy = engine::TheWorld().Instantiate(name, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!copy) return;
    IndicatorPanel* panel = copy->GetComponent<IndicatorPanel>();
    // Linked only for a panel with a health bar; the panel's own Update copies the health into the
    // bar and needs both references.
    if (panel && panel->healthSlider) panel->damageManager = GetComponent<DamageManager>();
    copy->SetName(gameObject()->Name() + " indicator");
    copy->SetParent(v->indicatorCanvas.Get(), false);
    IPanel = panel;
    if (panel)
        if (engine::GameObject* on = panel->OnScreen.Get()) {
            const glm::vec2 at = on->GetComponent<engine::RectTransform>()
                                     ? on->GetComponent<engine::RectTransform>()->AnchoredPosition()
                                     : glm::vec2(on->transform().LocalPosition());
            // The offset is added to the template's own position: a template at (0, 10) with
            // offset (0, 40) starts at (0, 50).
            SetAnchored(on, at + onScreenOffset);
        }
    AddToTargets();
    // The part that matches where the vehicle is now, without an animation.
    engine::Camera* cam = v->ViewCamera();
    // Without a camera the vehicle counts as off screen, and the arrow is the part shown.
    const bool on = cam && v->OnScreen(cam->WorldToScreenPoint(transform().Position()), glm::vec2(engine::Screen::Size()));
    if (panel) {
        if (engine::GameObject* o = panel->OnScreen.Get()) o->SetActive(on);
        if (engine::GameObject* o = panel->OffScreen.Get()) o->SetActive(!on);
    }
    // The flags must agree with the parts just set, or the first UpdateIndicator would animate a
    // change that did not happen.
    isOnScreenEnabled = on;
    isOffScreenEnabled = !on;
}

void IndicatorTarget::AddToTargets() {
    auto& targets = IndicatorViewer::Shared().Targets;
    const engine::Ref<IndicatorTarget> me(this);
    // OnEnable, CreateIndicator and the viewer's TrackTarget can add the same target; the search
    // keeps it from being updated twice per pass.
    if (std::find(targets.begin(), targets.end(), me) == targets.end()) targets.push_back(me);
}

void IndicatorTarget::RemoveFromTargets() {
    auto& targets = IndicatorViewer::Shared().Targets;
    targets.erase(std::remove(targets.begin(), targets.end(), engine::Ref<IndicatorTarget>(this)), targets.end());
}

void IndicatorTarget::OnEnable() {
    AddToTargets();
    if (IndicatorPanel* p = IPanel.Get()) p->gameObject()->SetActive(true);
}

void IndicatorTarget::OnDisable() {
    RemoveFromTargets();
    if (IndicatorPanel* p = IPanel.Get()) p->gameObject()->SetActive(false);
}

void IndicatorTarget::LateUpdate() {
    if (IndicatorPanel* p = IPanel.Get()) {
        // The viewer makes no UpdateIndicator calls while tracking is off, so the panel is hidden
        // here and returns when the flag does.
        const bool on = IndicatorViewer::Shared().isTracking;
        if (p->gameObject()->ActiveSelf() != on) p->gameObject()->SetActive(on);
    }
}

void IndicatorTarget::OnDestroy() {
    RemoveFromTargets();
    // The panel hangs under the canvas, not the vehicle, so it would outlive the vehicle if not
    // destroyed here.
    if (IndicatorPanel* p = IPanel.Get()) engine::Destroy(p->gameObject());
}

void IndicatorTarget::UpdateIndicator() {
    IndicatorViewer* v = viewer.Get();
    IndicatorPanel* panel = IPanel.Get();
    if (!v || !panel) return;
    engine::Camera* cam = v->ViewCamera();
    if (!cam) return;
    const glm::vec2 screen(engine::Screen::Size());
    const glm::vec3 p = cam->WorldToScreenPoint(transform().Position());
    const IndicatorViewer::SharedState& s = IndicatorViewer::Shared();
    engine::GameObject* eye = v->Viewer();
    if (v->OnScreen(p, screen)) {
        if (isOffScreenEnabled) ShowOffScreen(false);
        // ForceOnScreen overrides the shared switch for this one vehicle, but not the distance
        // limit below.
        if (!ForceOnScreen && !s.trackOnScreen) {
            if (isOnScreenEnabled) ShowOnScreen(false);
            return;
        }
        if (!panel->OnScreen) return;
        isVisable = true;
        distanceFromViewer = eye ? glm::distance(transform().Position(), eye->transform().Position()) : 0.f;
        if (v->DisableOnDistance && distanceFromViewer > v->DisableDistance) {
            if (isOnScreenEnabled) ShowOnScreen(false);
            return;
        }
        if (!isOnScreenEnabled) ShowOnScreen(true);
        PlacePanel(p);
        if (v->AutoScale) ApplyScale(distanceFromViewer);
        return;
    }
    isVisable = false;
    if (isOnScreenEnabled) ShowOnScreen(false);
    if (!ForceOffScreen && !s.trackOffScreen) {
        if (isOffScreenEnabled) ShowOffScreen(false);
        return;
    }
    if (!panel->OffScreen) return;
    distanceFromViewer = eye ? glm::distance(transform().Position(), eye->transform().Position()) : 0.f;
    if (v->DisableOnDistance && distanceFromViewer > v->DisableDistance) {
        if (isOffScreenEnabled) ShowOffScreen(false);
        return;
    }
    if (!isOffScreenEnabled) ShowOffScreen(true);
    const IndicatorViewer::EdgePlacement edge = v->EdgePosition(p, screen);
    PlacePanel(edge.position);
    // The whole panel sits at the edge point and just the arrow inside it turns: 0 degrees for a
    // vehicle straight above the screen centre, -90 for one to its right.
    panel->OffScreen->transform().SetLocalEulerAngles({0.f, 0.f, v->OffScreenRotates ? edge.angle : 0.f});
    if (v->AutoScale) ApplyScale(distanceFromViewer);
}

void IndicatorTarget::PlacePanel(const glm::vec3& px) {
    IndicatorPanel* panel = IPanel.Get();
    IndicatorViewer* v = viewer.Get();
    const float k = v ? v->CanvasScale() : 1.f;
    // Dividing by the canvas scale turns screen pixels into canvas units: at scale 2, pixel (1000,
    // 600) becomes (500, 300).
    SetAnchored(panel->gameObject(), glm::vec2(px) / k);
}

void IndicatorTarget::ApplyScale(float d) {
    // Needs a viewer, which UpdateIndicator has checked before calling.
    if (IndicatorPanel* panel = IPanel.Get()) panel->transform().SetLocalScale(viewer->DistanceScale(d));
}

void IndicatorTarget::ShowOnScreen(bool show) {
    IndicatorPanel* panel = IPanel.Get();
    IndicatorViewer* v = viewer.Get();
    // The flag records the request, not the end of the animation, so later updates do not start
    // the same transition again while it plays.
    isOnScreenEnabled = show;
    engine::GameObject* part = panel ? panel->OnScreen.Get() : nullptr;
    if (!part || !v) return;
    const float t = v->TransitionDuration;
    const glm::vec3 off(onScreenOffset, 0.f);
    if (show) {
        // The last hide may have ended by deactivating the part, so it is switched on before it
        // animates.
        part->SetActive(true);
        switch (v->OnScreenEnableTransition) {
            case Kind::None: break;
            case Kind::Slide: panel->SlideTransition(part, off * 2.f, off, t, false); break;
            case Kind::Fade: panel->FadeTransition(part, 1.f, t, false); break;
            case Kind::Rotate:
                // Turns in from 90 degrees to upright; the matching hide goes on to -90, so both
                // turn the same way. RotateReverse mirrors the pair.
                panel->RotateTransition(part, engine::EulerToQuat({0.f, 0.f, 90.f}), glm::quat(1.f, 0.f, 0.f, 0.f), t, false);
                break;
            case Kind::RotateReverse:
                panel->RotateTransition(part, engine::EulerToQuat({0.f, 0.f, -90.f}), glm::quat(1.f, 0.f, 0.f, 0.f), t, false);
                break;
            case Kind::Scale: panel->ScaleTransition(part, glm::vec3(0.f), glm::vec3(1.f), t, false); break;
        }
        return;
    }
    switch (v->OnScreenDisableTransition) {
        case Kind::None: part->SetActive(false); break;
        // Moves out to twice the offset, from (0, 40) to (0, 80) for an offset of (0, 40); the
        // final true deactivates the part when it gets there.
        case Kind::Slide: panel->SlideTransition(part, off, off * 2.f, t, true); break;
        case Kind::Fade: panel->FadeTransition(part, 0.f, t, true); break;
        case Kind::Rotate:
            panel->RotateTransition(part, glm::quat(1.f, 0.f, 0.f, 0.f), engine::EulerToQuat({0.f, 0.f, -90.f}), t, true);
            break;
        case Kind::RotateReverse:
            panel->RotateTransition(part, glm::quat(1.f, 0.f, 0.f, 0.f), engine::EulerToQuat({0.f, 0.f, 90.f}), t, true);
            break;
        case Kind::Scale: panel->ScaleTransition(part, glm::vec3(1.f), glm::vec3(0.f), t, true); break;
    }
}

void IndicatorTarget::ShowOffScreen(bool show) {
    IndicatorPanel* panel = IPanel.Get();
    IndicatorViewer* v = viewer.Get();
    isOffScreenEnabled = show;
    engine::GameObject* part = panel ? panel->OffScreen.Get() : nullptr;
    if (!part || !v) return;
    const float t = v->TransitionDuration;
    if (show) {
        part->SetActive(true);
        switch (v->OffScreenEnableTransition) {
            // The arrow comes in from 50 units above the panel's origin, and the matching hide
            // takes it back there.
            case Kind::Slide: panel->SlideTransition(part, {0.f, 50.f, 0.f}, glm::vec3(0.f), t, false); break;
            case Kind::Fade: panel->FadeTransition(part, 1.f, t, false); break;
            case Kind::Scale: panel->ScaleTransition(part, glm::vec3(0.f), glm::vec3(1.f), t, false); break;
            default: break;  // no rotation for the arrow: it only shows
        }
        return;
    }
    switch (v->OffScreenDisableTransition) {
        case Kind::None: part->SetActive(false); break;
        case Kind::Slide: panel->SlideTransition(part, glm::vec3(0.f), {0.f, 50.f, 0.f}, t, true); break;
        case Kind::Fade: panel->FadeTransition(part, 0.f, t, true); break;
        case Kind::Scale: panel->ScaleTransition(part, glm::vec3(1.f), glm::vec3(0.f), t, true); break;
        default: break;  // a rotate kind leaves the arrow shown
    }
}

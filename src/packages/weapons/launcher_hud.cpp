/*
 * Builds and refreshes the on-screen widgets that mirror one launcher. Awake finds the launcher on
 * the same object and creates the crosshair and panel on a shared canvas, so these widgets outlive
 * a disabled owner unless they are hidden or destroyed by hand. From then on Refresh pulls the
 * state once per frame: it decides what is visible, moves the crosshair to the projected aim point
 * and rewrites the panel. Nothing is written back to the launcher's ammo or timing.
 */
#include "packages/weapons/launcher_hud.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/ui_factory.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"

#include <fmt/format.h>

#include <algorithm>

namespace pkg::weapons {

using namespace engine;

namespace {
constexpr glm::vec4 kAimColor{1.f, 1.f, 1.f, 0.9f};
constexpr glm::vec4 kOnTargetColor{1.f, 0.25f, 0.2f, 1.f};
}  // namespace

// The static Ref doesn't keep the canvas alive, so one that was destroyed, or is marked for it, is
// replaced on the next call. Widgets built on the old canvas are not moved over.
GameObject* LauncherHud::HudCanvas() {
    static Ref<GameObject> canvas;
    if (GameObject* g = canvas.Get(); g && !g->IsDestroyed()) return g;
    GameObject* g = CreateCanvas("WeaponHudCanvas", nullptr, 20);
    canvas = Ref<GameObject>(g);
    return g;
}

void LauncherHud::Awake() {
    m_launcher = Ref<Launcher>(GetComponent<Launcher>());
    Build();
}

void LauncherHud::Build() {
    Launcher* l = m_launcher.Get();
    const bool missiles = l && l->type == kMissiles;
    int index = 0;
    // The position in the rig's list picks the panel row. Without a rig the row is 0; a launcher
    // absent from the list gets the row after the last.
    if (WeaponRig* rig = l ? l->Rig() : nullptr) {
        const auto& all = rig->Launchers();
        index = static_cast<int>(std::find(all.begin(), all.end(), l) - all.begin());
    }
    GameObject* canvas = HudCanvas();

    // Crosshair: a ring for guns, a square bracket for missiles, and a centre dot.
    RectTransform* aim = CreateRect(missiles ? "Missile Crosshair" : "Gun Crosshair", canvas);
    aim->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, missiles ? glm::vec2(92.f) : glm::vec2(64.f));
    Image* ring = missiles ? CreateImage("Mark", aim->gameObject(), kAimColor, RoundedRectSprite(24, 6))
                           : CreateImage("Mark", aim->gameObject(), kAimColor, CircleSprite(128, 10));
    if (missiles) ring->type = ImageType::Sliced;
    // The mark and dot must not take pointer hits, or they would block UI beneath them.
    ring->raycastTarget = false;
    ring->rectTransform()->Stretch();
    Image* dot = CreateImage("Dot", aim->gameObject(), kAimColor, CircleSprite(32));
    dot->raycastTarget = false;
    dot->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {8.f, 8.f});
    m_crosshair = Ref<GameObject>(aim->gameObject());
    m_ring = Ref<Image>(ring);

    // Panel, bottom right, one row per launcher of the rig.
    Image* panel = CreatePanel(missiles ? "Missile Panel" : "Gun Panel", canvas, {0.05f, 0.06f, 0.09f, 0.7f}, 18);
    panel->raycastTarget = false;
    // Rows are 104 apart and 92 high, which leaves a gap of 12: row 0 spans 36 to 128 above the
    // bottom edge, row 1 spans 140 to 232.
    panel->rectTransform()->Place({1.f, 0.f}, {1.f, 0.f}, {-36.f, 36.f + 104.f * static_cast<float>(index)},
                                  {330.f, 92.f});
    GameObject* p = panel->gameObject();
    Text* label = CreateText("Label", p, missiles ? "MISSILES" : "GUN", 26.f, {1.f, 0.8f, 0.3f, 1.f},
                             TextAnchor::MiddleLeft);
    label->fontStyle = FontStyle::Bold;
    label->rectTransform()->Stretch({20.f, 22.f, 170.f, 12.f});
    Text* ammo = CreateText("Ammo", p, "", 40.f, glm::vec4(1.f), TextAnchor::MiddleRight);
    ammo->fontStyle = FontStyle::Bold;
    ammo->rectTransform()->Stretch({130.f, 18.f, 20.f, 8.f});
    Image* track = CreateImage("Reload Track", p, {0.f, 0.f, 0.f, 0.5f});
    track->raycastTarget = false;
    // The vertical insets leave a strip 92 - 10 - 72 = 10 high for the bar.
    track->rectTransform()->Stretch({20.f, 10.f, 20.f, 72.f});
    Image* bar = CreateImage("Reload Bar", track->gameObject(), {0.35f, 0.85f, 1.f, 1.f});
    bar->raycastTarget = false;
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->rectTransform()->Stretch();
    Text* reload = CreateText("Reloading", p, "RELOADING", 24.f, {0.35f, 0.85f, 1.f, 1.f}, TextAnchor::MiddleRight);
    // Same insets as the ammo text, because UpdatePanel shows one or the other in this place.
    reload->rectTransform()->Stretch({130.f, 18.f, 20.f, 8.f});
    m_panel = Ref<GameObject>(p);
    m_ammo = Ref<Text>(ammo);
    m_reloadBar = Ref<Image>(bar);
    m_reloadLabel = Ref<GameObject>(reload->gameObject());
    UpdatePanel();
}

void LauncherHud::OnEnable() { Refresh(); }

void LauncherHud::OnDisable() { Show(false, false); }

// The widgets hang under the canvas, not under this object, so they would stay on screen if they
// were not destroyed here. Children such as the ammo text go with their panel.
void LauncherHud::OnDestroy() {
    for (auto* r : {&m_crosshair, &m_panel})
        if (GameObject* g = r->Get()) engine::Destroy(g);
}

void LauncherHud::Refresh() {
    Launcher* l = m_launcher.Get();
    // The launcher can be disabled on its own while this component stays enabled, so both are
    // checked.
    const bool live = l && IsActiveAndEnabled() && l->IsActiveAndEnabled();
    const bool crosshair = live && l->CrosshairEnabled() && PlaceCrosshair();
    Show(crosshair, live && l->WeaponHudEnabled());
    if (live) UpdatePanel();
}

void LauncherHud::Show(bool crosshair, bool panel) {
    if (GameObject* g = m_crosshair.Get()) g->SetActive(crosshair);
    if (GameObject* g = m_panel.Get()) g->SetActive(panel);
}

// Runs after the frame's Update calls, so the crosshair uses aim and ammo that those calls have
// already changed.
void LauncherHud::LateUpdate() { Refresh(); }

bool LauncherHud::PlaceCrosshair() {
    GameObject* aim = m_crosshair.Get();
    Launcher* l = m_launcher.Get();
    Camera* cam = Camera::main();
    if (!aim || !l || !cam) return false;
    const glm::vec3 point = l->AimPoint(&m_onTarget);
    // Viewport coordinates as anchors keep it right whatever the canvas scale and window size.
    const glm::vec3 vp = cam->WorldToViewportPoint(point);
    // A point behind the camera still projects to screen coordinates, but mirrored ones, so the
    // mark is hidden instead.
    if (vp.z <= 0.f) return false;
    auto* rt = aim->GetComponent<RectTransform>();
    rt->SetAnchors({vp.x, vp.y}, {vp.x, vp.y});
    rt->SetAnchoredPosition({0.f, 0.f});
    if (Image* ring = m_ring.Get()) ring->SetColor(m_onTarget ? kOnTargetColor : kAimColor);
    return true;
}

void LauncherHud::UpdatePanel() {
    Launcher* l = m_launcher.Get();
    if (!l) return;
    // The reserve is shown in rounds: 2 spare clips of 30 with a full clip read "30 / 60".
    // Negative counts show as 0.
    std::string text = fmt::format("{} / {}", std::max(0, l->shotsInClip), std::max(0, l->spareClips) * l->clipSize);
    // The text is set again only when it differs, which spares a text update on most frames.
    if (text != m_shownAmmo) {
        m_shownAmmo = text;
        if (Text* t = m_ammo.Get()) t->SetText(text);
    }
    if (GameObject* t = m_ammo.Get() ? m_ammo->gameObject() : nullptr) t->SetActive(!l->reloading);
    if (GameObject* r = m_reloadLabel.Get()) r->SetActive(l->reloading);
    // ReloadProgress is 0 outside a reload, so the idle bar is set to full explicitly.
    if (Image* bar = m_reloadBar.Get()) bar->SetFillAmount(l->reloading ? l->ReloadProgress() : 1.f);
}

}  // namespace pkg::weapons

#include "game/match/hud/damage_value_particle.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include <algorithm>
#include <cmath>

namespace {

// The size in canvas units of the layer the number moves in: its last layout, else what the
// canvas above it will lay out for this screen.
glm::vec2 LayerSize(const engine::GameObject* layer) {
    auto* rt = layer ? layer->GetComponent<engine::RectTransform>() : nullptr;
    if (rt && rt->LaidOut() && rt->GetRect().Width() > 0.f) return rt->GetRect().Size();
    const engine::Canvas* canvas = layer ? layer->GetComponentInParent<engine::Canvas>() : nullptr;
    glm::ivec2 screen = engine::Screen::Size();
    if (const engine::UiSystem* ui = engine::UiSystem::Current()) screen = ui->ScreenSize();
    return canvas ? canvas->SizeFor(screen) : glm::vec2(screen);
}

}  // namespace

bool DamageValueParticle::PlaceAtWorldPoint(const engine::Camera& camera, const glm::vec3& world) {
    const glm::vec3 vp = camera.WorldToViewportPoint(world);
    if (vp.z <= 0.f) return false;
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return false;
    const glm::vec2 size = LayerSize(gameObject()->Parent());
    rt->SetAnchors(glm::vec2(0.f), glm::vec2(0.f));
    rt->SetAnchoredPosition(glm::vec2(vp.x, vp.y) * size);
    return true;
}

void DamageValueParticle::Play() {
    m_time = 0.f;
    m_playing = true;
    if (!gameObject()->ActiveSelf()) gameObject()->SetActive(true);
    Apply(0.f);
}

void DamageValueParticle::Update() {
    if (!m_playing) return;
    m_time += engine::Time::UnscaledDeltaTime();
    if (m_time >= duration) {
        m_playing = false;
        gameObject()->SetActive(false);
        return;
    }
    Apply(m_time / duration);
}

void DamageValueParticle::Apply(float t) {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    engine::UiVisual v;
    // Pop past full size in the first fifth, settle, then drift up easing out and fade late.
    const float pop = std::clamp(t / 0.2f, 0.f, 1.f);
    v.scale = glm::vec2(0.4f + 0.9f * pop - 0.3f * std::clamp((t - 0.2f) / 0.15f, 0.f, 1.f));
    v.offset = {0.f, rise * (1.f - (1.f - t) * (1.f - t))};
    v.alpha = t < 0.7f ? 1.f : std::max(0.f, 1.f - (t - 0.7f) / 0.3f);  // solid while it is read
    rt->SetEffect(this, v);
}

void DamageValueParticle::OnDisable() {
    m_playing = false;
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->ClearEffect(this);
}

/*
 * Animates a pickup's model around its starting position and keeps its other parts' active state
 * in step with its mesh renderer.
 */
#include "content/gameplay/pickup_visuals.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>

namespace content {

void PickupSpin::Start() { m_base = transform().LocalPosition(); }

void PickupSpin::Update() {
    m_angle = std::fmod(m_angle + degreesPerSecond * engine::Time::DeltaTime(), 360.f);
    // Replaces the whole local rotation, so a tilt set when the object was built is lost.
    transform().SetLocalEulerAngles({0.f, m_angle, 0.f});
    const float t = static_cast<float>(engine::Time::GameTime()) + phase;
    transform().SetLocalPosition(m_base + glm::vec3(0.f, bobHeight * std::sin(t * bobPerSecond * 6.2831853f), 0.f));
}

void ShowWithRenderer::LateUpdate() {
    const auto* r = GetComponent<engine::MeshRenderer>();
    // A missing renderer counts as hidden, so the followers go off too.
    const bool on = r && r->Enabled();
    for (const auto& f : followers)
        if (engine::GameObject* g = f.Get(); g && g->ActiveSelf() != on) g->SetActive(on);
}

}  // namespace content

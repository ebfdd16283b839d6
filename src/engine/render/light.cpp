/*
 * Tracks enabled lights as raw, non-owning pointers in the current RenderState: enabling adds a
 * light once, disabling or destroying removes it, and Sun() searches that list.
 */
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/render/render_state.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Light*>& Registry() { return RenderState::Current().lights; }
}  // namespace

Light::~Light() {
    // Tolerates a missing render state, as there is then no list to leave.
    if (RenderState* r = RenderState::TryCurrent()) std::erase(r->lights, this);
}

void Light::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Light::OnDisable() { std::erase(Registry(), this); }

const std::vector<Light*>& Light::All() { return Registry(); }

glm::vec3 Light::Direction() const { return glm::normalize(transform().Forward()); }

Light* Light::Sun() {
    Light* best = nullptr;
    // The comparison is strict, so at equal intensity the light enabled earlier wins.
    for (Light* l : Registry())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

RenderSettings& RenderSettings::Get() { return RenderState::Current().settings; }
void RenderSettings::Reset() { Get() = RenderSettings{}; }

}  // namespace engine

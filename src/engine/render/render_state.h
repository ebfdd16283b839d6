#pragma once
// The renderer's share of the running engine: the quality level, the render settings and the
// enabled cameras, lights, mesh renderers and particle systems. The engine owns one, so a new engine
// starts with the defaults and empty lists; the static views (QualitySettings, RenderSettings::Get,
// Camera::main...) read it.
#include "engine/core/context.h"
#include "engine/render/light.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class ParticleSystem;

struct RenderState {
    int qualityLevel = 2;
    RenderSettings settings;
    std::vector<Camera*> cameras;  // enabled, in the order they were enabled
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<ParticleSystem*> particleSystems;

    // The running engine's; Current throws when none runs (a component's destructor uses TryCurrent).
    static RenderState& Current() { return Context::Get().Slot<RenderState>(); }
    static RenderState* TryCurrent() {
        Context* c = Context::TryGet();
        return c ? &c->Slot<RenderState>() : nullptr;
    }
};

}  // namespace engine

/*
 * Builds a new sky material per call, copying the options into its named properties, so later
 * changes go through the material. BuildQueue skips materials of this shader kind, keeping the sky
 * out of the mesh batches.
 */
#include "engine/render/sky.h"

namespace engine {

MaterialPtr MakeSkyMaterial(const SkyOptions& o) {
    auto m = std::make_shared<Material>(ShaderKind::Sky);
    m->name = "Sky";
    m->SetColor("_ZenithColor", glm::vec4(o.zenith, 1.f));
    m->SetColor("_HorizonColor", glm::vec4(o.horizon, 1.f));
    m->SetColor("_GroundColor", glm::vec4(o.ground, 1.f));
    m->SetColor("_MountainColor", glm::vec4(o.mountains, 1.f));
    m->SetColor("_CloudColor", glm::vec4(o.clouds, 1.f));
    m->SetFloat("_CloudCover", o.cloudCover);
    m->SetFloat("_MountainHeight", o.mountainHeight);
    m->SetFloat("_CloudSpeed", o.cloudSpeed);
    m->SetFloat("_Rotation", o.rotation);
    return m;
}

}  // namespace engine

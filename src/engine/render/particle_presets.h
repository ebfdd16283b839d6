#pragma once
// Ready-made particle looks the game spawns by name.
#include "engine/render/particle_settings.h"

#include <string>

namespace engine {

class GameObject;
class ParticleSystem;

namespace ParticlePresets {
ParticleSettings Explosion();   // one fiery burst that swells and darkens
ParticleSettings Smoke();       // a rising grey column, looping
ParticleSettings Sparks();      // fast stretched embers that fall, one burst
ParticleSettings TyreDust();    // brown puffs left behind as the emitter moves
ParticleSettings Confetti();    // coloured paper that flutters down, one burst
ParticleSettings MoneyBurst();  // green notes and gold coins thrown up, one burst
// By name ("Explosion", "Smoke", ...); false when the name is unknown.
bool ByName(const std::string& name, ParticleSettings& out);
}  // namespace ParticlePresets

// A new object at `position` (under `parent` when given) carrying a system with these settings.
ParticleSystem* SpawnParticles(const ParticleSettings& settings, const glm::vec3& position,
                               GameObject* parent = nullptr, const std::string& name = "Particles");

}  // namespace engine

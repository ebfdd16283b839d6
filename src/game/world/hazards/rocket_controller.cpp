/*
 * Launches the rocket with a single push and turns its first collision into one blast: explosion
 * effect, direct damage, optional area damage, sound and shake. The spent rocket is then hidden
 * and made inert until its delayed removal.
 */
#include "game/world/hazards/rocket_controller.h"

#include "game/world/constants.h"
#include "game/world/hazards/blast_shake.h"
#include "game/world/health/health_script.h"

#include "packages/fx/sound_effects.h"
#include "packages/weapons/splash_damage.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

void rocketController::Start() {
    // The forward direction is read once, here, so the rocket must already be aimed when Start
    // runs.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->AddForce(transform().Forward() * kLaunchForce);
}

void rocketController::OnCollisionEnter(const engine::Collision& collision) {
    // One blast per rocket: what is left of it only waits out its lifetime.
    if (m_exploded) return;
    m_exploded = true;
    const glm::vec3 at = transform().Position();
    engine::World& world = engine::TheWorld();
    // The effect is a separate object with its own lifetime of 1.3 s, so it is gone before the
    // rocket's 2 s run out.
    if (!explosion.empty())
        if (engine::GameObject* e = world.Instantiate(explosion, at, transform().Rotation()))
            engine::Destroy(e, kExplosionLifetime);
    engine::GameObject* hit = collision.gameObject;
    // Direct damage needs both tags and a HealthScript on the hit object itself; its parents are
    // not searched.
    if (hit && hit->CompareTag(Constants::enemyTag) && gameObject()->CompareTag(kBulletTag))
        if (auto* health = hit->GetComponent<HealthScript>()) health->Damage(kTargetDamage);
    // Area damage does not depend on the tags above: with a radius set, hitting a wall sets it off
    // too.
    if (blastRadius > 0.f) {
        pkg::weapons::SplashSettings blast;
        blast.radius = blastRadius;
        blast.damage = blastDamage;
        pkg::weapons::ApplySplashDamage(at, blast, nullptr, hit);
    }
    pkg::fx::SoundEffects::Play("Explosion", at);
    BlastShake::At(at, BlastShake::kRocket);
    // Spent: no more pushing or drawing while it waits to be removed.
    for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>()) c->SetEnabled(false);
    for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) r->SetEnabled(false);
    // With its colliders off nothing would hold the rocket up; as a kinematic body it is no longer
    // moved by gravity or forces.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    engine::Destroy(gameObject(), kRocketLifetime);
}

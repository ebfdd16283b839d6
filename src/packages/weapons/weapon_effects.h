#pragma once
// The visible and audible side of firing: tracers, muzzle flashes, impact sparks, explosions and
// missile smoke trails. Each is an engine template of this package, recycled by the scene's
// PoolManager, so continuous fire makes no new objects once the pools are warm.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "packages/weapons/poolable.h"

namespace engine {
class GameObject;
class AudioClip;
}

namespace pkg::weapons {

class PoolManager;

inline constexpr const char* kTracerTemplate = "weapons.Tracer";
inline constexpr const char* kMuzzleFlashTemplate = "weapons.MuzzleFlash";
inline constexpr const char* kImpactTemplate = "weapons.Impact";
inline constexpr const char* kExplosionTemplate = "weapons.Explosion";
inline constexpr const char* kTrailTemplate = "weapons.MissileTrail";
inline constexpr const char* kMissileTemplate = "weapons.Missile";
inline constexpr const char* kWreckFireTemplate = "weapons.WreckFire";

// The scene's pool manager with this package's templates registered and pooled.
PoolManager* WeaponPool();
// Registers this package's templates with the engine (once), so the game can dress them up
// before any pool makes copies.
void RegisterWeaponTemplates();

// A streak that flies from `from` to `to` at `speed` m/s and is gone once its tail arrives.
engine::GameObject* SpawnTracer(const glm::vec3& from, const glm::vec3& to, float speed);
// A brief flash on the muzzle (it rides along with it); missiles get a bigger one.
engine::GameObject* SpawnMuzzleFlash(engine::GameObject& muzzle, bool missile);
// Sparks thrown off a surface; `metal` adds the clang (a hit on something that takes damage).
engine::GameObject* SpawnImpact(const glm::vec3& point, const glm::vec3& normal, bool metal);
// Fireball, flying debris and smoke, with the bang.
engine::GameObject* SpawnExplosion(const glm::vec3& point);
// Flames and a black smoke column on a wreck: burns `seconds`, then dies down and goes back to the
// pool. Not in headless runs: nothing is drawn there, and its particles would draw on the seeded
// random stream the runs replay.
engine::GameObject* SpawnWreckFire(const glm::vec3& point, float seconds);
// Paints an explosion's tumbling chunks the colour of what blew up (drawn runs only).
void TintExplosionDebris(engine::GameObject& explosion, const glm::vec4& colour);
// A smoke trail the caller moves along; Stop its particle system to let it fade and go back.
engine::GameObject* SpawnTrail(const glm::vec3& point);

// A clip by name, looked up once (null when the engine has no such sound).
engine::AudioClip* WeaponClip(const char* name);
// Plays a one-shot from `at`'s own AudioSource (added on first use, heard in 3D).
void PlayOneShotFrom(engine::GameObject& at, const char* clip, float volume = 1.f);

class Tracer : public engine::Component, public PoolListener {
public:
    float length = 6.f;
    float width = 0.11f;
    void Begin(const glm::vec3& from, const glm::vec3& to, float speed);
    bool Finished() const { return m_done; }

protected:
    void Update() override;

private:
    void Place();
    glm::vec3 m_from{0.f}, m_dir{0.f, 0.f, 1.f};
    float m_total = 0.f, m_head = 0.f, m_speed = 300.f;
    bool m_done = true;
};

class WreckFire : public engine::Component, public PoolListener {
public:
    float burnSeconds = 4.f;
    void OnSpawn() override { m_age = 0.f; }

protected:
    void Update() override;

private:
    float m_age = 0.f;
};

class MuzzleFlash : public engine::Component, public PoolListener {
public:
    float life = 0.09f;
    float scale = 1.f;  // set after each spawn (missiles flash bigger)
    void OnSpawn() override;

protected:
    void Update() override;

private:
    float m_age = 0.f;
    float m_size = 1.f;
};

}  // namespace pkg::weapons

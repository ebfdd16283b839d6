#pragma once
// Inside the vehicle package only (.cpp files): the Bullet raycast vehicle behind a
// VehicleController, and the per-step handling that drives it.
#include "packages/vehicle/vehicle_controller.h"

#include "engine/physics/collider.h"  // bullet_access.h reads Ref<Collider>
#include "engine/physics/bullet_access.h"

#include <array>
#include <memory>

namespace pkg::vehicle {

struct VehicleSim;

// Wheel rays that remember what each wheel touched; the vehicle casts them in wheel order.
class WheelRaycaster : public engine::bullet::VehicleRaycaster {
public:
    using VehicleRaycaster::VehicleRaycaster;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    void BeginStep() { m_next = 0; }
    engine::Collider* HitOf(int wheel) const { return m_hits[static_cast<size_t>(wheel)].Get(); }

private:
    int m_next = 0;
    std::array<engine::Ref<engine::Collider>, 4> m_hits;
};

// The raycast vehicle, with a hook after its update to report the wheels.
class TruckVehicle : public btRaycastVehicle {
public:
    TruckVehicle(const btVehicleTuning& t, btRigidBody* chassis, WheelRaycaster* rays, VehicleSim* sim)
        : btRaycastVehicle(t, chassis, rays), m_rays(rays), m_sim(sim) {}
    void updateVehicle(btScalar step) override;

private:
    WheelRaycaster* m_rays;
    VehicleSim* m_sim;
};

struct VehicleSim {
    explicit VehicleSim(VehicleController& o) : owner(o) {}
    ~VehicleSim() { Release(); }

    // Before each physics step: (re)builds the vehicle when its body or wheels changed, then
    // applies inputs and stability aids.
    void PreStep(float dt);
    // Inside the step, after the vehicle's update: copies the wheel results to the WheelColliders.
    void AfterStep(float dt);
    // Places the visual wheels where the simulated ones are.
    void UpdateVisuals();
    // Takes the vehicle out of the world and frees it.
    void Release();

    VehicleController& owner;

    // The built vehicle and what it was built for.
    std::unique_ptr<WheelRaycaster> rays;
    std::unique_ptr<TruckVehicle> vehicle;
    engine::Ref<engine::Rigidbody> builtFor;
    btRigidBody* chassis = nullptr;
    std::array<engine::Ref<WheelCollider>, 4> builtWheels;  // by Bullet wheel index
    int wheelCount = 0;
    bool attached = false;

    // Handling state.
    float steerDeg = 0.f;
    int grounded = 0;
    float airTime = 0.f;
    bool boosting = false;
    float holdoff = 0.f;  // levelling paused while > 0
    btVector3 ownTorque{0, 0, 0};  // what our anti-roll put on the body this step

private:
    bool NeedsRebuild(btRigidBody* body) const;
    void Build(engine::Rigidbody& rb, btRigidBody* body);
    void SyncWheels(const HandlingPreset& preset);
    void Drive(float dt, const HandlingPreset& preset);
    // vehicle_stability.cpp
    void Stabilise(float dt, const HandlingPreset& preset);
    glm::vec3 Level(glm::vec3 w, const glm::vec3& up, const glm::vec3& fwd, float dt) const;
    void NoteOutsideTorque();  // from AfterStep
};

}  // namespace pkg::vehicle

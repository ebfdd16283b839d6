// The controller's life cycle, its parts and what it reports; the handling is in vehicle_sim.cpp.
#include "packages/vehicle/vehicle_controller.h"

#include "packages/vehicle/vehicle_sim.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

#include <algorithm>

namespace pkg::vehicle {

using namespace engine;

namespace {
// Cache for ActivePlayerVehicle. Start and OnEnable overwrite it, so the player vehicle enabled
// last wins, and OnDisable clears it only if it still points at that controller.
Ref<VehicleController> g_activePlayer;

// A direct child returns its exact local position. Deeper ones go through world space, with
// rotation undone but not scale: for a root at (10, 0, 0) turned so its nose points along +X, a
// child at (12, 0, 0) gives (0, 0, 2).
glm::vec3 LocalToRoot(const Transform& root, const Transform& t) {
    if (t.Parent() == &root) return t.LocalPosition();
    return glm::inverse(root.Rotation()) * (t.Position() - root.Position());
}
}  // namespace

VehicleController::VehicleController() : m_sim(std::make_unique<VehicleSim>(*this)) {}

// Defined here because the header only forward-declares VehicleSim, and unique_ptr needs the
// complete type to delete it.
VehicleController::~VehicleController() = default;

void VehicleController::SetInputs(float throttle, float steer, float brake, bool handbrake, bool boost) {
    throttleInput = throttle;
    steerInput = steer;
    brakeInput = brake;
    handbrakeInput = handbrake;
    boostInput = boost;
}

// The defaulted arguments release the brake, handbrake and boost as well.
void VehicleController::ClearInputs() { SetInputs(0.f, 0.f); }

// The boosting flag changes only in the drive step, so it can be stale once the wheels are out of
// the simulation; hence the second test.
bool VehicleController::IsBoosting() const { return m_sim->boosting && IsSimulated(); }

Transform* VehicleController::CenterOfMassMarker() const {
    GameObject* g = centerOfMass.Get();
    return g ? &g->transform() : nullptr;
}

std::array<WheelCollider*, 4> VehicleController::Wheels() const {
    return {frontLeftWheel.Get(), frontRightWheel.Get(), rearLeftWheel.Get(), rearRightWheel.Get()};
}

WheelCollider* VehicleController::Wheel(WheelPosition p) const { return Wheels()[static_cast<size_t>(p)]; }

// The cached vehicle is checked again on each call, since its flag may have been switched off
// meanwhile. Otherwise the first match in the world is cached, and with none the next call
// searches again.
VehicleController* VehicleController::ActivePlayerVehicle() {
    VehicleController* v = g_activePlayer.Get();
    if (v && v->playerControlled && v->IsActiveAndEnabled()) return v;
    g_activePlayer.Reset();
    Engine* e = Engine::TryGet();
    if (!e) return nullptr;
    for (VehicleController* c : e->GetWorld().FindObjectsOfType<VehicleController>())
        if (c->playerControlled && c->IsActiveAndEnabled()) {
            g_activePlayer = c;
            return c;
        }
    return nullptr;
}

void VehicleController::RepairBody() {
    ++m_repairRequested;
    // Parts destroyed since Start are skipped, and listeners run after the placements are back.
    for (const PartPose& p : m_partPoses)
        if (GameObject* g = p.part.Get()) {
            g->transform().SetLocalPosition(p.position);
            g->transform().SetLocalRotation(p.rotation);
            g->transform().SetLocalScale(p.scale);
        }
    onRepairBody.Invoke();
}

// With gravity at -9.81 and a 0.02 s step, a grounded truck reads about 0.196 m/s lower vertically
// than its body reports.
glm::vec3 VehicleController::Velocity() const {
    Rigidbody* rb = m_body.Get();
    if (!rb) return glm::vec3(0.f);
    // The suspension pushes after the step's move, so a grounded chassis carries one step of
    // lift that the next step's gravity takes back; leave it out.
    if (GroundedWheelCount() > 0) return rb->Velocity() + Physics::Gravity() * Time::FixedDeltaTime();
    return rb->Velocity();
}

float VehicleController::Speed() const { return glm::length(Velocity()); }

float VehicleController::SpeedKmh() const { return Speed() * kMsToKmh; }

float VehicleController::ForwardSpeed() const { return glm::dot(Velocity(), transform().Forward()); }

engine::Rigidbody* VehicleController::Body() const { return m_body.Get(); }

bool VehicleController::IsGrounded() const { return GroundedWheelCount() > 0; }

int VehicleController::GroundedWheelCount() const { return IsSimulated() ? m_sim->grounded : 0; }

float VehicleController::AirTime() const { return m_sim->airTime; }

float VehicleController::SteerAngle() const { return m_sim->steerDeg; }

// Both are needed: under a kinematic body the vehicle stays built but detached.
bool VehicleController::IsSimulated() const { return m_sim->vehicle && m_sim->attached; }

void VehicleController::FindParts() {
    GameObject* self = gameObject();
    if (!centerOfMass) centerOfMass = self->FindChild("CenterOfMass");

    std::vector<WheelCollider*> found = self->GetComponentsInChildren<WheelCollider>(true);
    if (found.empty()) Log::Warning("VehicleController on \"{}\": no WheelCollider among its children", self->Name());
    // Sort the unassigned ones into corners by where they sit around the wheels' middle.
    glm::vec3 mid(0.f);
    // Wheels that already have a slot count towards the middle too, so a lone unassigned wheel is
    // still compared with the whole truck.
    for (WheelCollider* w : found) mid += LocalToRoot(transform(), w->transform());
    if (!found.empty()) mid /= static_cast<float>(found.size());
    std::array<Ref<WheelCollider>*, 4> slots{&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel};
    for (WheelCollider* w : found) {
        if (std::any_of(slots.begin(), slots.end(), [w](auto* s) { return s->Get() == w; })) continue;
        const glm::vec3 p = LocalToRoot(transform(), w->transform());
        // Relative to a middle at the origin, a wheel at x 0.8, z -1.5 gives 2 + 1 = 3, rear
        // right. Ties go to the front and to the right.
        const int corner = (p.z >= mid.z ? 0 : 2) + (p.x < mid.x ? 0 : 1);
        // The first wheel found in a corner keeps it; a further one there stays unassigned and is
        // not simulated.
        if (!*slots[static_cast<size_t>(corner)]) *slots[static_cast<size_t>(corner)] = w;
    }
    // The position comes from the slot, not from where the wheel sits, so a wheel assigned by hand
    // counts as front or rear by its slot.
    for (int i = 0; i < 4; ++i)
        if (WheelCollider* w = slots[static_cast<size_t>(i)]->Get()) w->m_position = static_cast<WheelPosition>(i);
}

void VehicleController::ApplyCenterOfMass() {
    Rigidbody* rb = m_body.Get();
    Transform* marker = CenterOfMassMarker();
    if (!rb || !marker) return;
    const glm::vec3 local = LocalToRoot(transform(), *marker);
    // World round trips wobble in the last bits; only a real move rebuilds the body.
    if (m_comApplied && glm::all(glm::lessThan(glm::abs(local - m_appliedCom), glm::vec3(1e-4f)))) return;
    rb->SetCenterOfMass(local);
    // Comparing with the last applied value lets slow drift add up until one axis is off by 1e-4,
    // when it is applied.
    m_appliedCom = local;
    m_comApplied = true;
}

void VehicleController::Start() {
    m_body = GetComponent<Rigidbody>();
    if (Rigidbody* rb = m_body.Get()) {
        rb->SetMass(tuning.mass);
        rb->SetMaxAngularVelocity(tuning.maxAngularVelocity);
    } else {
        Log::Warning("VehicleController on \"{}\": no Rigidbody on the same object", gameObject()->Name());
    }
    // The parts come before the centre of mass, which needs both the body and the marker.
    FindParts();
    ApplyCenterOfMass();
    for (const Ref<GameObject>& part : deformableParts)
        if (GameObject* g = part.Get())
            m_partPoses.push_back({part, g->transform().LocalPosition(), g->transform().LocalRotation(),
                                   g->transform().LocalScale()});
    m_started = true;
    if (playerControlled) g_activePlayer = this;
}

void VehicleController::OnEnable() {
    if (playerControlled) g_activePlayer = this;
}

void VehicleController::FixedUpdate() {
    if (!m_started) return;
    if (!m_body) m_body = GetComponent<Rigidbody>();
    // Goes before PreStep: the wheel hard points are measured from the centre of mass, and a body
    // rebuilt by this call is noticed there in the same step.
    ApplyCenterOfMass();
    m_sim->PreStep(Time::DeltaTime());
}

void VehicleController::LateUpdate() { m_sim->UpdateVisuals(); }

// Release also forgets the chassis, so the first physics step after enabling again builds a new
// vehicle.
void VehicleController::OnDisable() {
    m_sim->Release();
    if (g_activePlayer.Get() == this) g_activePlayer.Reset();
}

void VehicleController::OnDestroy() { m_sim->Release(); }

}  // namespace pkg::vehicle

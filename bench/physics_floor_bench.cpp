// The bare-physics floor under the match frame: plain Bullet, no engine or game code in the timed
// loop, stepping 21 raycast vehicles shaped like the match bench's (truck 10 and twenty enemy cars,
// every kind from enemies.json in turn) on a flat ground, /0 a static box, /1 a triangle mesh.
// The match bench's twenty hunt a weaving truck; here one car weaves the same way and the twenty
// chase and ram it, so they keep moving and keep meeting.
//
// Timed as BM_MatchFrame20Enemies times a frame: one iteration is a 1/60 s frame holding the
// 0.02 s steps the engine's fixed-step clock would hold (0 or 1), each step one stepSimulation
// with no substeps, the drive inputs set before it. So the two benches' means, p50 and p99 compare
// like with like (a frame without a step costs next to nothing in both).
//
// Only the set-up reads the game's data (chassis and cab boxes, centre of mass, mass, wheel
// placement, radius and suspension), so the cars match the trucks without using their code.
#include "frame_timing.h"
#include "support/match_scenario.h"

#include "content/data/content_db.h"
#include "content/gameplay/vehicle_build.h"

#include "packages/vehicle/vehicle_tuning.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kVehicles = 21;
constexpr float kStep = 0.02f;
constexpr float kFrame = 1.f / 60.f;
constexpr float kGravity = 9.81f;
constexpr float kGround = 100.f;  // half size of the ground
// Walls round level 10's 170 x 160 m arena, as the match has them, so the chase stays on the ground.
constexpr float kArenaX = 85.f, kArenaZ = 80.f;

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Wheel rays that skip their own chassis, as the trucks' filtered wheel rays do.
class OwnChassisSkipped : public btVehicleRaycaster {
public:
    OwnChassisSkipped(btDynamicsWorld* world, const btCollisionObject* self) : m_world(world), m_self(self) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Closest : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Closest(const btVector3& a, const btVector3& b, const btCollisionObject* s) : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* p) const override {
                return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
            }
        } cb(from, to, m_self);
        m_world->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld* m_world;
    const btCollisionObject* m_self;
};

struct Car {
    pkg::vehicle::VehicleTuning tuning;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btBoxShape> chassis, cabin;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<OwnChassisSkipped> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
    float steerDeg = 0.f;
    float stuck = 0.f, reversing = 0.f, flipped = 0.f, passing = 0.f;  // seconds
};

struct Floor {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::unique_ptr<btCollisionShape> groundShape;
    std::unique_ptr<btTriangleMesh> groundMesh;
    std::unique_ptr<btRigidBody> ground;
    std::unique_ptr<btBoxShape> wallX, wallZ;
    std::vector<std::unique_ptr<btRigidBody>> walls;
    std::vector<std::unique_ptr<Car>> cars;
    double clock = 0.0, accumulator = 0.0;
    long long steps = 0, frames = 0;

    explicit Floor(bool mesh) {
        world.setGravity({0, -kGravity, 0});
        world.setForceUpdateAllAabbs(false);
        if (mesh) {
            // A flat grid of 10 m quads, as a level's floor mesh is cut.
            groundMesh = std::make_unique<btTriangleMesh>();
            constexpr int n = 40;
            const float cell = 2.f * kGround / n;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const float x0 = -kGround + cell * static_cast<float>(i), z0 = -kGround + cell * static_cast<float>(j);
                    const btVector3 a(x0, 0, z0), b(x0 + cell, 0, z0), c(x0 + cell, 0, z0 + cell), d(x0, 0, z0 + cell);
                    groundMesh->addTriangle(a, c, b);
                    groundMesh->addTriangle(a, d, c);
                }
            groundShape = std::make_unique<btBvhTriangleMeshShape>(groundMesh.get(), true);
        } else {
            groundShape = std::make_unique<btBoxShape>(btVector3(kGround, 1, kGround));
        }
        btTransform at = btTransform::getIdentity();
        if (!mesh) at.setOrigin({0, -1, 0});
        ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, groundShape.get()));
        ground->setWorldTransform(at);
        ground->setFriction(0.6f);
        world.addRigidBody(ground.get());
        wallX = std::make_unique<btBoxShape>(btVector3(1, 3, kArenaZ + 1));
        wallZ = std::make_unique<btBoxShape>(btVector3(kArenaX + 1, 3, 1));
        for (int side = 0; side < 4; ++side) {
            const float sign = side % 2 ? 1.f : -1.f;
            btCollisionShape* shape = side < 2 ? wallX.get() : wallZ.get();
            const btVector3 at2 = side < 2 ? btVector3(sign * (kArenaX + 1), 3, 0) : btVector3(0, 3, sign * (kArenaZ + 1));
            walls.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape)));
            walls.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at2));
            walls.back()->setFriction(0.6f);
            world.addRigidBody(walls.back().get());
        }

        const content::ContentDb& db = testing_support::MatchScenario::Db();
        for (int i = 0; i < kVehicles; ++i) {
            const content::HandlingDef h =
                i == 0 ? content::HandlingOf(db.trucks[10]) : content::HandlingOf(db.enemies[static_cast<size_t>(i - 1) % db.enemies.size()]);
            // The match bench's ring round the middle, the weaving car at its centre.
            const float a = glm::two_pi<float>() * static_cast<float>(i - 1) / (kVehicles - 1);
            const float r = i == 0 ? 0.f : 28.f + 10.f * static_cast<float>((i - 1) % 2);
            AddCar(h, btVector3(std::sin(a) * r, content::RideHeight(h.wheels) + 0.3f, std::cos(a) * r), i == 0 ? 0.f : a + glm::pi<float>());
        }
        // Settle and get going, as the match bench warms up before it measures.
        for (int i = 0; i < 600; ++i) Frame();
    }

    ~Floor() {
        for (auto& c : cars) {
            world.removeAction(c->vehicle.get());
            world.removeRigidBody(c->body.get());
        }
        for (auto& w : walls) world.removeRigidBody(w.get());
        world.removeRigidBody(ground.get());
    }

    void AddCar(const content::HandlingDef& h, const btVector3& pos, float yaw) {
        auto car = std::make_unique<Car>();
        Car& c = *car;
        c.tuning = content::MakeTuning(h);
        const pkg::vehicle::VehicleTuning& t = c.tuning;
        // The body's shapes sit round its centre of mass, as the engine lays out a compound body.
        const btVector3 com = Bt(t.centerOfMass);
        c.shape = std::make_unique<btCompoundShape>(true, 0);
        c.chassis = std::make_unique<btBoxShape>(Bt(t.chassisSize * 0.5f));
        c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(t.chassisCenter) - com), c.chassis.get());
        if (t.cabinSize.x > 0.f) {
            c.cabin = std::make_unique<btBoxShape>(Bt(t.cabinSize * 0.5f));
            c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(t.cabinCenter) - com), c.cabin.get());
        }
        btVector3 inertia;
        c.shape->calculateLocalInertia(t.mass, inertia);
        const btQuaternion rot(btVector3(0, 1, 0), yaw);
        c.motion = std::make_unique<btDefaultMotionState>(btTransform(rot, pos + quatRotate(rot, com)));
        c.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(t.mass, c.motion.get(), c.shape.get(), inertia));
        c.body->setFriction(0.6f);
        c.body->setDamping(0.f, 1.f - std::exp(-0.05f));
        // Continuous collision as the trucks have it (ContinuousDynamic).
        btVector3 mn, mx;
        c.shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        const float minHalf = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
        c.body->setCcdMotionThreshold(minHalf);
        c.body->setCcdSweptSphereRadius(0.9f * minHalf);
        c.body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(c.body.get());

        c.rays = std::make_unique<OwnChassisSkipped>(&world, c.body.get());
        btRaycastVehicle::btVehicleTuning defaults;
        c.vehicle = std::make_unique<btRaycastVehicle>(defaults, c.body.get(), c.rays.get());
        c.vehicle->setCoordinateSystem(0, 1, 2);
        const float corners[4][2] = {{-1.f, t.frontAxle}, {1.f, t.frontAxle}, {-1.f, t.rearAxle}, {1.f, t.rearAxle}};
        for (int w = 0; w < 4; ++w) {
            const bool front = w < 2;
            const pkg::vehicle::WheelSettings& s = front ? t.frontWheels : t.rearWheels;
            const btVector3 hard(corners[w][0] * t.halfTrack, t.axleHeight, corners[w][1]);
            btWheelInfo& wi = c.vehicle->addWheel(hard - com, btVector3(0, -1, 0), btVector3(-1, 0, 0), s.suspensionRestLength,
                                                 s.radius, defaults, front);
            wi.m_maxSuspensionTravelCm = s.suspensionTravel * 100.f;
            wi.m_suspensionStiffness = s.suspensionStiffness;
            wi.m_wheelsDampingCompression = s.dampingCompression;
            wi.m_wheelsDampingRelaxation = s.dampingRelaxation;
            wi.m_frictionSlip = s.frictionSlip;
            wi.m_rollInfluence = s.rollInfluence;
            wi.m_maxSuspensionForce = t.mass * kGravity * 8.f;
        }
        world.addAction(c.vehicle.get());
        cars.push_back(std::move(car));
    }

    // The first car weaves as the match bench's truck drives; every other car chases the one
    // before it, full throttle, on ramming runs that go on past their target. All turn back in
    // before the walls, so the chase keeps crossing the arena instead of piling into a corner.
    void Drive(float t) {
        for (size_t i = 0; i < cars.size(); ++i) {
            Car& c = *cars[i];
            float throttle = 1.f, steer = 0.f;
            const btTransform& x = c.body->getCenterOfMassTransform();
            const btVector3 toCentre = x.getBasis().transpose() * (-x.getOrigin());
            if (std::abs(x.getOrigin().x()) > kArenaX - 20.f || std::abs(x.getOrigin().z()) > kArenaZ - 20.f) {
                steer = std::clamp(std::atan2(toCentre.x(), toCentre.z()) * 2.f, -1.f, 1.f);  // +x is right
            } else if (i == 0) {
                throttle = 0.8f;
                steer = std::sin(t * 0.6f) * 0.7f;
            } else if (c.passing > 0.f) {
                c.passing -= kStep;
            } else {
                const btVector3 target = cars[i - 1]->body->getCenterOfMassPosition();
                const btVector3 to = x.getBasis().transpose() * (target - x.getOrigin());
                steer = std::clamp(std::atan2(to.x(), to.z()) * 2.f, -1.f, 1.f);
                if (to.length2() < 8.f * 8.f) c.passing = 2.5f;
            }
            // Upside down or on its side for two seconds: put back on its wheels a little above, as
            // the game's balancer and fall guard keep the trucks in the fight.
            if (x.getBasis().getColumn(1).y() < 0.3f) {
                if ((c.flipped += kStep) > 2.f) {
                    c.flipped = 0.f;
                    const btScalar yaw = std::atan2(x.getBasis().getColumn(2).x(), x.getBasis().getColumn(2).z());
                    c.body->setCenterOfMassTransform(btTransform(btQuaternion(btVector3(0, 1, 0), yaw), x.getOrigin() + btVector3(0, 3, 0)));
                    c.body->setLinearVelocity({0, 0, 0});
                    c.body->setAngularVelocity({0, 0, 0});
                }
            } else {
                c.flipped = 0.f;
            }
            const pkg::vehicle::VehicleTuning& tu = c.tuning;
            const float speed = c.vehicle->getCurrentSpeedKmHour();
            // Stuck in a scrum for a second: back out for one, steering the other way, as the AI does.
            if (c.reversing > 0.f) {
                c.reversing -= kStep;
                throttle = -1.f;
                steer = -steer;
            } else if (std::abs(speed) < 5.f && (c.stuck += kStep) > 1.f) {
                c.stuck = 0.f;
                c.reversing = 1.f;
            } else if (std::abs(speed) >= 5.f) {
                c.stuck = 0.f;
            }
            const float top = throttle < 0.f ? tu.reverseTopSpeedKmh : tu.topSpeedKmh;
            const float force = std::abs(speed) < top ? tu.engineForce * throttle * (throttle < 0.f ? tu.reverseForceScale : 1.f) * 0.25f : 0.f;
            const float maxDeg = tu.maxSteerAngle + (tu.highSpeedSteerAngle - tu.maxSteerAngle) * std::clamp(std::abs(speed) / tu.topSpeedKmh, 0.f, 1.f);
            const float aim = steer * maxDeg;
            c.steerDeg += std::clamp(aim - c.steerDeg, -tu.steerRate * kStep, tu.steerRate * kStep);
            for (int w = 0; w < 4; ++w) {
                c.vehicle->applyEngineForce(force, w);
                c.vehicle->setBrake(0.f, w);
                c.vehicle->setSteeringValue(w < 2 ? glm::radians(c.steerDeg) : 0.f, w);  // axle along -X: + is right
            }
        }
    }

    // One 1/60 s frame: the steps the engine's fixed-step clock would run in it.
    void Frame() {
        accumulator += kFrame;
        while (accumulator + 1e-7 >= kStep) {
            accumulator -= kStep;
            Drive(static_cast<float>(clock));
            world.stepSimulation(kStep, 0, kStep);
            clock += kStep;
            ++steps;
        }
        ++frames;
    }
};

void BM_PhysicsFloor21Vehicles(benchmark::State& state) {
    Floor floor(state.range(0) != 0);
    const long long steps0 = floor.steps;
    bench::TimeFrames(state, [&] { floor.Frame(); });
    const long long steps = floor.steps - steps0;
    // 0.833 at 1/60 s frames: a step alone costs the frames' mean over this.
    state.counters["steps_per_frame"] = state.iterations() ? static_cast<double>(steps) / static_cast<double>(state.iterations()) : 0.0;
    // That they move and meet: mean speed and car-to-car touching pairs at the end.
    double speed = 0.0;
    for (auto& c : floor.cars) {
        speed += std::abs(c->vehicle->getCurrentSpeedKmHour());
    }
    state.counters["mean_kmh"] = speed / static_cast<double>(floor.cars.size());
    int touching = 0;
    for (int m = 0; m < floor.dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* pm = floor.dispatcher.getManifoldByIndexInternal(m);
        if (pm->getNumContacts() > 0 && !pm->getBody0()->isStaticObject() && !pm->getBody1()->isStaticObject()) ++touching;
    }
    state.counters["car_contacts"] = touching;
}
// range(0): 0 a static box ground, 1 a flat triangle-mesh ground.
BENCHMARK(BM_PhysicsFloor21Vehicles)->Arg(0)->Arg(1)->Iterations(3600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// What the vehicle package builds on: a btRaycastVehicle riding a Rigidbody through bullet_access.h.
#include "engine/physics/bullet_access.h"
#include "support/physics_fixture.h"

#include <memory>

using namespace engine;
using testing_support::PhysicsTest;

namespace {

// Counts its updates, to see when it is in the world.
struct CountedVehicle : btRaycastVehicle {
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar dt) override {
        ++updates;
        btRaycastVehicle::updateAction(world, dt);
    }
    int updates = 0;
};

struct Car {
    GameObject* object = nullptr;
    Rigidbody* rb = nullptr;
    std::unique_ptr<bullet::VehicleRaycaster> rays;
    std::unique_ptr<CountedVehicle> vehicle;
};

// A 2 x 0.5 x 4 box on four wheels of radius 0.4 hung 0.6 below its centre.
Car MakeCar(const glm::vec3& at) {
    Car car;
    car.object = GameObject::Create("Car");
    car.object->transform().SetPosition(at);
    car.object->AddComponent<BoxCollider>()->SetSize({2.f, 0.5f, 4.f});
    car.rb = car.object->AddComponent<Rigidbody>();
    car.rb->SetMass(800.f);
    btRigidBody* chassis = bullet::Body(*car.rb);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    btRaycastVehicle::btVehicleTuning tuning;
    car.rays = std::make_unique<bullet::VehicleRaycaster>(*car.rb);
    car.vehicle = std::make_unique<CountedVehicle>(tuning, chassis, car.rays.get());
    car.vehicle->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 local(i % 2 ? 0.9f : -0.9f, -0.2f, i < 2 ? 1.5f : -1.5f);
        car.vehicle->addWheel(bullet::ToBt(local - car.rb->CenterOfMass()), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              0.6f, 0.4f, tuning, i < 2);
    }
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& w = car.vehicle->getWheelInfo(i);
        w.m_suspensionStiffness = 40.f;
        w.m_wheelsDampingRelaxation = 3.f;
        w.m_wheelsDampingCompression = 4.f;
        w.m_frictionSlip = 2.f;
    }
    bullet::AttachAction(*car.rb, car.vehicle.get());
    return car;
}

}  // namespace

TEST_F(PhysicsTest, RaycastVehicleRidesARigidbody) {
    ASSERT_NE(bullet::DynamicsWorld(), nullptr);
    GameObject* ground = Ground();
    // A trigger the wheels must see through.
    GameObject* zone = Wall({0.f, 0.5f, 0.f}, {10.f, 1.f, 10.f});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Car car = MakeCar({0.f, 1.5f, 0.f});

    StepFor(3.f);
    // Held up by its wheels, body clear of the ground.
    const float y = car.object->transform().Position().y;
    EXPECT_GT(y, 0.6f);
    EXPECT_LT(y, 1.5f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(car.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact);
    EXPECT_EQ(car.rays->LastHitCollider(), ground->GetComponent<BoxCollider>());

    // With the axle along -X, positive engine force drives forward (+Z): 8 kN on 800 kg.
    for (int i = 0; i < 4; ++i) car.vehicle->applyEngineForce(2000.f, i);
    StepFor(2.f);
    EXPECT_GT(car.object->transform().Position().z, 10.f);
    EXPECT_NEAR(car.rb->Velocity().z, 20.f, 2.f);
    EXPECT_GT(glm::dot(car.object->transform().Up(), kUp), 0.99f);

    // Disabling the body takes the vehicle out of the world with it, before the chassis is freed.
    EXPECT_EQ(car.vehicle->updates, static_cast<int>(World().StepCount()));
    car.rb->SetEnabled(false);
    EXPECT_EQ(bullet::Body(*car.rb), nullptr);
    const int updates = car.vehicle->updates;
    StepFor(0.5f);
    EXPECT_EQ(car.vehicle->updates, updates);
    bullet::DetachAction(*car.rb, car.vehicle.get());  // already gone: harmless
}

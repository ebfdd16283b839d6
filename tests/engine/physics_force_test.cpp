// Forces: modes, relative axes, ConstantForce, drag, and continuous collision for fast bodies.
#include "engine/physics/constant_force.h"
#include "support/physics_fixture.h"

using namespace engine;
using testing_support::PhysicsTest;

namespace {
// A floating 2 kg box with no drag, yawed 90 degrees so its right is world -Z and forward +X.
Rigidbody* Floating(GameObject* g) {
    auto* rb = g->GetComponent<Rigidbody>();
    rb->SetMass(2.f);
    // With gravity off, the only velocity a test sees is what it applied itself, so a sideways
    // push must leave the y speed at zero.
    rb->SetUseGravity(false);
    // Damping would shave the spin each step and spoil checks such as 10 rad/s within 1e-4.
    rb->SetAngularDrag(0.f);
    g->transform().SetEulerAngles({0.f, 90.f, 0.f});
    return rb;
}

struct ModeCase {
    ForceMode mode;
    float linear;   // speed after one 0.02 s step from 10 N (or its kin) along +X
    float angular;  // spin after one step from 10 about +Y, where the mode ignores inertia
};
}  // namespace

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirOwnRules) {
    // By hand the speeds are 0.1, 0.2, 5 and 10. Force and Impulse divide by the 2 kg mass, and
    // Force and Acceleration are also scaled by the step. The -1 marks the two modes whose spin
    // depends on inertia, so only its sign is checked for them.
    const ModeCase cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f, -1.f},
        {ForceMode::Acceleration, 10.f * 0.02f, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f, -1.f},
        {ForceMode::VelocityChange, 10.f, 10.f},
    };
    float z = 0.f;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // z grows before the box is made and nothing is destroyed between cases, so the boxes
        // stand at z 5, 10, 15 and 20, too far apart to touch.
        GameObject* g = Box({0.f, 5.f, z += 5.f});
        Rigidbody* rb = Floating(g);
        // This step runs before any push, so the change seen after the next one belongs to that
        // push alone.
        Steps(1);
        rb->AddForce({10.f, 0.f, 0.f}, c.mode);
        rb->AddTorque({0.f, 10.f, 0.f}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.linear, 1e-4f);
        EXPECT_NEAR(rb->Velocity().y, 0.f, 1e-6f);
        EXPECT_GT(rb->AngularVelocity().y, 0.f);
        if (c.angular > 0.f) {
            EXPECT_NEAR(rb->AngularVelocity().y, c.angular, 1e-4f);
        }
        // If the push were kept, the Force case would climb from 0.1 to 0.2 here.
        Steps(1);  // forces last one step only
        EXPECT_NEAR(rb->Velocity().x, c.linear, 1e-4f);
    }
}

TEST_F(PhysicsTest, RelativeAndOffCentreForces) {
    GameObject* g = Box({0.f, 5.f, 0.f});
    Rigidbody* rb = Floating(g);
    Steps(1);
    rb->AddRelativeForce({0.f, 0.f, 1.f}, ForceMode::VelocityChange);  // its forward is world +X
    // No step lies between the push and this read, so a VelocityChange has to show in the velocity
    // at once.
    EXPECT_NEAR(glm::distance(rb->Velocity(), glm::vec3(1.f, 0.f, 0.f)), 0.f, 1e-5f);
    // Both velocities are cleared between the parts, so that each push is measured from rest.
    rb->SetVelocity(glm::vec3(0.f));
    rb->AddRelativeTorque({1.f, 0.f, 0.f}, ForceMode::VelocityChange);  // about its right, world -Z
    EXPECT_NEAR(glm::distance(rb->AngularVelocity(), glm::vec3(0.f, 0.f, -1.f)), 0.f, 1e-5f);
    rb->SetAngularVelocity(glm::vec3(0.f));

    // Pushing +Z at the +X edge spins it about -Y and moves it along +Z.
    rb->AddForceAtPosition({0.f, 0.f, 2.f}, g->transform().Position() + glm::vec3(1.f, 0.f, 0.f), ForceMode::Impulse);
    // An impulse of 2 on a 2 kg body gives 1 m/s, wherever on the body it is applied.
    EXPECT_NEAR(rb->Velocity().z, 1.f, 1e-5f);
    // The turning effect is (1,0,0) x (0,0,2) = (0,-2,0), hence the negative sign. The rate
    // depends on the box's inertia, so the bound is loose.
    EXPECT_LT(rb->AngularVelocity().y, -0.1f);
    // At the centre of mass the lever arm is zero, so spin adds nothing and the point moves with
    // the plain linear velocity even while the box turns.
    EXPECT_NEAR(glm::distance(rb->GetPointVelocity(rb->WorldCenterOfMass()), rb->Velocity()), 0.f, 1e-5f);
}

TEST_F(PhysicsTest, ConstantForcePushesInWorldOrLocalAxes) {
    struct Case {
        const char* name;
        glm::vec3 force, relativeForce, torque, relativeTorque;
        // Directions are compared by dot product, so these are unit vectors. Give world axes here
        // even for the relative inputs: local +X of the yawed box is world -Z.
        glm::vec3 velocityDir, spinDir;  // zero: must stay still
        bool enabled;
    };
    const glm::vec3 x(1.f, 0.f, 0.f), zero(0.f);
    // Each of the first four rows sets one input and leaves the others zero, so a mix-up between
    // world and local, or force and torque, shows as a wrong direction. The disabled row sets all
    // four and must still leave the box at rest.
    const Case cases[] = {
        {"world force", x, zero, zero, zero, x, zero, true},
        {"relative force", zero, x, zero, zero, {0.f, 0.f, -1.f}, zero, true},
        {"world torque", zero, zero, {0.f, 1.f, 0.f}, zero, zero, {0.f, 1.f, 0.f}, true},
        {"relative torque", zero, zero, zero, x, zero, {0.f, 0.f, -1.f}, true},
        {"disabled", x, x, x, x, zero, zero, false},
    };
    float z = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = Box({0.f, 5.f, z += 5.f});
        Rigidbody* rb = Floating(g);
        auto* cf = g->AddComponent<ConstantForce>();
        cf->SetForce(c.force);
        cf->SetRelativeForce(c.relativeForce);
        cf->SetTorque(c.torque);
        cf->SetRelativeTorque(c.relativeTorque);
        cf->SetEnabled(c.enabled);
        StepFor(1.f);
        const glm::vec3 v = rb->Velocity(), w = rb->AngularVelocity();
        // Still cases need their own branch, because normalizing a zero vector gives no usable
        // direction.
        if (c.velocityDir == zero) {
            EXPECT_LT(glm::length(v), 1e-5f);
        } else {
            EXPECT_NEAR(glm::length(v), 0.5f, 0.02f);  // 1 N on 2 kg for a second
            EXPECT_GT(glm::dot(glm::normalize(v), c.velocityDir), 0.999f);
        }
        if (c.spinDir == zero) {
            EXPECT_LT(glm::length(w), 1e-5f);
        } else {
            // A dot product above 0.999 allows about 2.5 degrees of error. The spin rate is not
            // checked, as it depends on inertia.
            EXPECT_GT(glm::dot(glm::normalize(w), c.spinDir), 0.999f);
        }
    }
}

TEST_F(PhysicsTest, DragSlowsExponentiallyWhateverTheStep) {
    // One second is 50 steps of 0.02 s or 250 of 0.004 s, and both must end near 10/e = 3.679. The
    // 0.02 tolerance is tight enough to tell: multiplying by (1 - drag * step) would give 10 *
    // 0.98^50 = 3.642 for the longer step and fail.
    for (float step : {0.02f, 0.004f}) {
        SCOPED_TRACE(step);
        E().GetClock().SetFixedDeltaTime(step);
        GameObject* g = Ball({0.f, 5.f, 0.f});
        Rigidbody* rb = g->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetDrag(1.f);
        rb->SetVelocity({10.f, 0.f, 0.f});
        StepFor(1.f);
        EXPECT_NEAR(rb->Velocity().x, 10.f * std::exp(-1.f), 0.02f);
        // The next round places its ball at the same spot, so this one has to be gone first.
        W().DestroyImmediate(g);
    }
}

TEST_F(PhysicsTest, ContinuousDetectionStopsAFastSphereTunnellingThroughAThinWall) {
    struct Case {
        CollisionDetectionMode mode;
        bool passes;
    };
    const Case cases[] = {{CollisionDetectionMode::Discrete, true},
                          {CollisionDetectionMode::Continuous, false},
                          {CollisionDetectionMode::ContinuousDynamic, false}};
    float z = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Wall({5.f, 0.f, z}, {0.1f, 4.f, 4.f});
        GameObject* ball = Ball({0.f, 0.f, z}, 0.1f);
        // Each case gets its own lane 10 m from the last, well clear of the 4 m wide walls left
        // standing by earlier cases.
        z += 10.f;
        Rigidbody* rb = ball->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(c.mode);
        rb->SetVelocity({300.f, 0.f, 0.f});  // 6 m a step
        Steps(10);
        // A discrete ball is at x 0 and then at x 6, so no step ever finds it touching the wall
        // around x 5. The other two modes must keep it on the near side for all ten steps.
        EXPECT_EQ(ball->transform().Position().x > 5.f, c.passes);
        // A blocked ball must also have lost speed, which a position check alone would not show.
        if (!c.passes) {
            EXPECT_LT(rb->Velocity().x, 300.f);
        }
    }
}

TEST_F(PhysicsTest, MaterialsSetFrictionAndBounce) {
    Ground();
    // Same push, rougher box stops sooner.
    GameObject* slick = Box({0.f, 0.5f, 0.f});
    GameObject* rough = Box({0.f, 0.5f, 5.f});
    // The first material value is friction and the second is bounce. These two boxes differ in
    // friction only, and neither bounces.
    slick->GetComponent<BoxCollider>()->SetMaterial({0.f, 0.f});
    rough->GetComponent<BoxCollider>()->SetMaterial({1.f, 0.f});
    // Bouncy ball against a dead one.
    GameObject* bouncy = Ball({0.f, 3.f, 10.f});
    GameObject* dead = Ball({0.f, 3.f, 15.f});
    // Only this ball is given a material; the dead one keeps the default that its collider came
    // with.
    bouncy->GetComponent<SphereCollider>()->SetMaterial({0.6f, 1.f});
    Steps(1);
    for (GameObject* g : {slick, rough}) g->GetComponent<Rigidbody>()->SetVelocity({5.f, 0.f, 0.f});
    float bouncyTop = 0.f, deadTop = 0.f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        // Counting from the start would record the 3 m drop height for both balls and make the two
        // peaks equal.
        if (i > 40) {  // after the first landing
            bouncyTop = std::max(bouncyTop, bouncy->transform().Position().y);
            deadTop = std::max(deadTop, dead->transform().Position().y);
        }
    }
    EXPECT_GT(slick->transform().Position().x, rough->transform().Position().x + 1.f);
    EXPECT_GT(bouncyTop, 1.f);
    // This is a peak over all the later steps, so the dead ball may not hop above 0.6 m even once,
    // while the bouncy one has to rise past 1 m at least once.
    EXPECT_LT(deadTop, 0.6f);
}

TEST_F(PhysicsTest, SpinIsCappedAtTheMaximumAngularVelocity) {
    GameObject* g = Box({0.f, 5.f, 0.f});
    Rigidbody* rb = Floating(g);
    rb->SetMaxAngularVelocity(2.f);
    Steps(1);
    // This asks for 10 rad/s, five times the cap, and after a step exactly the cap must be left.
    rb->AddTorque({0.f, 10.f, 0.f}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 2.f, 1e-4f);
}

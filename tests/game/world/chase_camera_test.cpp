// The chase camera's follow rules: bank, reverse swing, pause, frozen frames, placement, the
// speed-dependent approach and the look-at constraint hand-back.
#include "game/world/chase_camera_fixture.h"

#include "packages/vehicle/vehicle_camera_settings.h"

#include "engine/render/camera.h"

#include <limits>

using namespace engine;
using chase_testing::ChaseCameraTest;
using chase_testing::WrapDegrees;

namespace {

constexpr float kFrame = 1.f / 60.f;

glm::vec3 Behind(const Transform& t, float distance) { return t.Position() - t.Forward() * distance; }

}  // namespace

TEST_F(ChaseCameraTest, BankFollowsTheSidewaysSlideInTheTrucksOwnAxes) {
    struct Case {
        float truckYaw;
        float slide;  // m/s to the truck's right
        float tilt;
    };
    // Under 1 m/s counts as no slide; the bank leans against the slide and is full at 50 m/s. The
    // exact 1 m/s cases sit on an unturned truck so no rounding drops them below the threshold.
    const Case cases[] = {
        {120.f, 0.9f, 0.f},  {120.f, -0.9f, 0.f}, {0.f, 1.f, -0.3f},    {0.f, -1.f, 0.3f},   {120.f, 10.f, -3.f},
        {120.f, -25.f, 7.5f}, {120.f, 50.f, -15.f}, {120.f, -50.f, 15.f}, {120.f, 80.f, -15.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.truckYaw << ", slide " << c.slide);
        TearDown();
        SetUp();
        Build({5.f, 0.f, 5.f}, c.truckYaw);
        SetLocalVelocity({c.slide, 0.f, 3.f});
        RunFrames(1);
        EXPECT_NEAR(chase->tiltAngle, c.tilt, 1e-4f);
    }
}

TEST_F(ChaseCameraTest, ReversingSwingsTheViewRoundToTheTrucksFront) {
    struct Case {
        float forward;  // m/s along the truck's nose
        int preset;
        float swing;    // degrees (clockwise from above) the rig ends up round from straight behind
    };
    const Case cases[] = {
        {10.f, 0, 0.f}, {-2.5f, 0, -45.f}, {-5.f, 0, -90.f}, {-10.f, 0, 180.f}, {-20.f, 0, 180.f},
        // The drift preset keeps the rig's own heading, so reversing leaves it behind.
        {-10.f, 3, 0.f},
    };
    const float truckYaw = 30.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " m/s, preset " << c.preset);
        TearDown();
        SetUp();
        pkg::vehicle::VehicleSettings::SetBehaviourPreset(c.preset);
        Build({0.f, 0.f, 0.f}, truckYaw);
        SetLocalVelocity({0.f, 0.f, c.forward});
        chase->speed = std::abs(c.forward) * 3.6f;  // skip the speed's own smoothing
        RunFor(20.f);
        EXPECT_NEAR(WrapDegrees(RigBearing() - (truckYaw + c.swing)), 0.f, 0.5f);
        const glm::vec3 off = RigPosition() - truck->transform().Position();
        if (c.preset == 0) {
            EXPECT_NEAR(glm::length(glm::vec2(off.x, off.z)), chase->distance, 0.05f);
            EXPECT_NEAR(off.y, chase->height, 0.05f);
        }
    }
}

TEST_F(ChaseCameraTest, WantedYawIsApproachedAtTheRotationDampingRateTheShortWayRound) {
    Build({0.f, 0.f, 0.f}, 2.f);
    RunFrames(1);
    const float rigYaw = WrapDegrees(rig.rig->transform().EulerAngles().y);
    ASSERT_NEAR(rigYaw, 2.f, 0.01f);
    // The truck turns to 358 and reverses at 5 m/s: wanted 268, reached down through 0 (the short
    // way), by rotationDamping x the frame time of the gap each frame.
    truck->transform().SetRotation(EulerToQuat({0.f, -2.f, 0.f}));
    SetLocalVelocity({0.f, 0.f, -5.f});
    RunFrames(1);
    const glm::vec3 d = truck->transform().Position() - chase->targetPosition;
    const float expected = rigYaw + (268.f - 360.f - rigYaw) * 3.f * kFrame;
    EXPECT_NEAR(WrapDegrees(glm::degrees(std::atan2(d.x, d.z)) - expected), 0.f, 0.01f);
}

TEST_F(ChaseCameraTest, PausedRigStaysButKeepsLookingAtTheTruck) {
    Build();
    SetLocalVelocity({0.f, 0.f, 20.f});
    RunFor(1.f);
    state->isGamePaused = true;
    const glm::vec3 held = RigPosition();
    truck->transform().SetPosition({12.f, 1.f, 9.f});
    RunFrames(30);
    EXPECT_EQ(RigPosition(), held);
    const glm::vec3 toTruck = glm::normalize(truck->transform().Position() + glm::vec3(0.f, 1.f, 0.f) - held);
    EXPECT_GT(glm::dot(rig.rig->transform().Forward(), toTruck), 0.99999f);

    state->isGamePaused = false;
    RunFrames(1);
    EXPECT_GT(glm::distance(RigPosition(), held), 0.1f) << "the chase goes on once unpaused";
}

TEST_F(ChaseCameraTest, SmoothApproachHoldsTheRigOnDegenerateInput) {
    Build({0.f, 0.f, 20.f});
    RunFrames(1);
    const glm::vec3 rigAt{4.f, 5.f, 6.f};
    rig.rig->transform().SetPosition(rigAt);
    const glm::vec3 zero{0.f}, a{1.f, 1.f, 0.f}, b{1.f, 0.f, 0.f}, c{2.f, 0.f, 0.f};
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        glm::vec3 past, pastTarget, target;
        float delta;
    };
    const Case held[] = {
        {"rig at origin", zero, b, c, 60.f},     {"past target at origin", a, zero, c, 60.f},
        {"target at origin", a, b, zero, 60.f},  {"NaN rate", a, b, c, nan},
        {"infinite rate", a, b, c, inf},         {"minus infinite rate", a, b, c, -inf},
    };
    for (const Case& h : held) {
        SCOPED_TRACE(h.what);
        EXPECT_EQ(chase->SmoothApproach(h.past, h.pastTarget, h.target, h.delta), rigAt);
    }
    // With a 1/60 s frame and rate 60, t = 1: a target moving by (1, 0, 0) is followed with its
    // velocity, and the rest of the gap shrinks by e.
    const float e1 = std::exp(-1.f);
    const glm::vec3 moving = chase->SmoothApproach(a, b, c, 60.f);
    EXPECT_NEAR(moving.x, 1.f + e1, 1e-5f);
    EXPECT_NEAR(moving.y, e1, 1e-5f);
    EXPECT_NEAR(moving.z, 0.f, 1e-5f);
    const glm::vec3 still = chase->SmoothApproach(a, c, c, 60.f);
    EXPECT_NEAR(glm::distance(still, c), glm::distance(a, c) * e1, 1e-5f);
}

TEST_F(ChaseCameraTest, RigExactlyAtTheOriginIsFrozen) {
    // Placed 6 m behind a truck at z = 6 the rig sits at exactly (0, 0, 0); half a metre on it doesn't.
    struct Case {
        float truckZ;
        bool frozen;
    };
    for (const Case c : {Case{6.f, true}, Case{6.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "truck at z " << c.truckZ);
        TearDown();
        SetUp();
        Build({0.f, 0.f, c.truckZ});
        SetLocalVelocity({0.f, 0.f, 20.f});
        const glm::vec3 placed = Behind(truck->transform(), chase->distance);
        RunFor(1.f);
        if (c.frozen) {
            EXPECT_EQ(RigPosition(), placed);
        } else {
            EXPECT_GT(glm::distance(RigPosition(), placed), 1.f);
        }
    }
}

TEST_F(ChaseCameraTest, ResetPlacesTheRigBehindTheTruckPitchedDown) {
    Build({3.f, 1.f, -2.f});
    truck->transform().SetRotation(EulerToQuat({-5.f, 30.f, 0.f}));  // nose up a slope
    rig.rig->transform().SetPosition({50.f, 20.f, 50.f});
    chase->ResetCameraPosition();
    const Transform& t = truck->transform();
    const Transform& r = rig.rig->transform();
    EXPECT_LT(glm::distance(r.Position(), Behind(t, 6.f)), 1e-4f);
    EXPECT_NEAR(glm::degrees(std::acos(glm::clamp(glm::dot(r.Forward(), t.Forward()), -1.f, 1.f))), 10.f, 0.01f);
    EXPECT_LT(glm::dot(r.Forward(), t.Up()), 0.f) << "pitched down, not up";
    EXPECT_NEAR(glm::dot(r.Right(), t.Right()), 1.f, 1e-5f);
}

TEST_F(ChaseCameraTest, PlacedBeforeTheFirstFrameAndAgainThreeSecondsLater) {
    Build({0.f, 1.f, 0.f}, 90.f);
    rig.rig->transform().SetPosition({50.f, 20.f, 50.f});
    RunFrames(1);
    EXPECT_LT(glm::distance(RigPosition(), Behind(truck->transform(), 6.f)), 0.02f);
    EXPECT_NEAR(chase->targetPosition.y, 3.f * 5.f * kFrame, 1e-5f) << "height damped from the last target's";

    // A truck dropped somewhere else: the standing truck gives the rig the slowest approach, so
    // only the re-placement can bring it there.
    truck->transform().SetPosition({100.f, 1.f, 0.f});
    RunFrames(174);  // 2.92 s since the start
    EXPECT_GT(glm::distance(RigPosition(), Behind(truck->transform(), 6.f)), 30.f);
    RunFrames(15);  // 3.17 s
    EXPECT_LT(glm::distance(RigPosition(), Behind(truck->transform(), 6.f)), 0.1f);

    truck->transform().SetPosition({-100.f, 1.f, 0.f});
    RunFor(4.f);
    EXPECT_GT(glm::distance(RigPosition(), Behind(truck->transform(), 6.f)), 30.f) << "placed twice only";
}

TEST_F(ChaseCameraTest, ApproachRateGrowsWithSpeed) {
    struct Case {
        float kmh;
        float closed;  // share of the gap closed in one 1/60 s frame
    };
    for (const Case c : {Case{100.f, 1.f - std::exp(-100.f * kFrame)}, Case{0.f, 1.f - std::exp(-0.1f * kFrame)}}) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h");
        TearDown();
        SetUp();
        Build();
        SetLocalVelocity({0.f, 0.f, c.kmh / 3.6f});
        chase->speed = c.kmh;
        RunFor(4.f);  // the height and the 3 s re-placement have settled
        const glm::vec3 target = chase->targetPosition;
        ASSERT_NEAR(target.y, chase->height, 1e-3f);
        rig.rig->transform().SetPosition(target + glm::vec3(0.f, 3.f, 0.f));
        RunFrames(1);
        EXPECT_LT(glm::distance(chase->targetPosition, target), 1e-4f) << "a still target";
        EXPECT_NEAR(1.f - glm::distance(RigPosition(), target) / 3.f, c.closed, 1e-4f);
    }
    EXPECT_NEAR(1.f - std::exp(-100.f * kFrame), 0.81f, 0.005f);
}

TEST_F(ChaseCameraTest, SpeedIsTheBodySpeedInKmhSmoothedByHalfTheFrameTime) {
    Build();
    SetLocalVelocity({6.f, 0.f, 8.f});  // 10 m/s
    double expected = 0.0;
    for (int frame = 1; frame <= 120; ++frame) {
        RunFrames(1);
        expected += (36.0 - expected) * (kFrame * 0.5);
        if (frame == 1 || frame == 120) {
            EXPECT_NEAR(chase->speed, expected, 1e-3) << "frame " << frame;
        }
    }
    EXPECT_NEAR(chase->speed, 36.f * (1.f - std::pow(1.f - kFrame * 0.5f, 120.f)), 1e-3f);
}

TEST_F(ChaseCameraTest, DetachesFindsItsPartsAndHandsTheLookAtBack) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetPosition({0.f, 5.f, 0.f});
    Build({0.f, 0.f, 10.f});
    rig.rig->SetParent(holder, true);
    ASSERT_NE(chase->lookAtConstraint.Get(), nullptr);
    EXPECT_EQ(chase->lookAtConstraint.Get(), rig.rig->GetComponent<LookAtConstraint>());
    EXPECT_EQ(chase->cam.Get(), rig.cam);
    RunFrames(1);
    EXPECT_EQ(rig.rig->Parent(), nullptr);
    EXPECT_FALSE(chase->lookAtConstraint->Enabled()) << "switched off after the camera's step";

    // A cut-scene switching it on gets one frame of it, then the chase takes the view back.
    chase->lookAtConstraint->SetEnabled(true);
    RunFrames(1);
    EXPECT_FALSE(chase->lookAtConstraint->Enabled());
}

TEST_F(ChaseCameraTest, TrucksCameraSettingsFrameTheChase) {
    Build({0.f, 0.f, 0.f});
    auto* framing = truck->AddComponent<pkg::vehicle::VehicleCameraSettings>();
    framing->settings.distance = 9.f;
    framing->settings.height = 3.f;
    framing->settings.fov = 70.f;
    RunFrames(1);
    EXPECT_EQ(framing->ApplyCount(), 1);
    EXPECT_EQ(chase->distance, 9.f);
    EXPECT_EQ(chase->height, 3.f);
    EXPECT_EQ(rig.cam->fieldOfView, 70.f);
    EXPECT_NEAR(RigPosition().z, -9.f, 0.02f);
}

TEST_F(ChaseCameraTest, FollowsTheActivePlayerTruckWhenUnset) {
    Build({0.f, 0.f, 0.f});
    chase->playerCar.Reset();
    RunFrames(1);
    EXPECT_EQ(chase->playerCar.Get(), truck);
    EXPECT_EQ(chase->PlayerRigidBody(), body);
    EXPECT_EQ(TPSMonsterTruckCamera::Instance(), chase);
}

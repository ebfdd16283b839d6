// The chase camera's nitro blur and throttle, its speed jitter, and a real truck followed on the
// physics: driven by the camera's nitro throttle, then reversing.
#include "game/world/chase_camera_fixture.h"

#include "support/physics_fixture.h"

#include "packages/vehicle/vehicle_builder.h"

#include <algorithm>

using namespace engine;
using chase_testing::ChaseCameraTest;

namespace {
// Must match the step RunFrames advances by, because the settling factors checked below are
// computed from it.
constexpr float kFrame = 1.f / 60.f;
}

TEST_F(ChaseCameraTest, NitroNeedsTheButtonAndMoreThanTheReserve) {
    struct Case {
        bool held;
        float nitro;
        bool boosts;
    };
    for (const Case c : {Case{true, 5.f, false}, Case{true, 0.f, false}, Case{false, 100.f, false},
                         Case{true, 5.5f, true}}) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << ", nitro " << c.nitro);
        // Each case starts from a fresh scene, so neither a half-closed blur nor a raised throttle
        // carries over. Build has to follow SetUp, which creates only the game state.
        TearDown();
        SetUp();
        Build();
        controller->nitroAmount = c.nitro;
        // A value nitro would never write, so finding it unchanged shows that the throttle was
        // left alone.
        controller->throttleInput = 0.25f;
        state->NOSInputFlag = c.held;
        // Fifteen frames outlast the eleven the blur needs to close, so a boosting case has
        // reached exactly 9.
        RunFrames(15);
        EXPECT_EQ(controller->throttleInput, c.boosts ? 1.f : 0.25f);
        EXPECT_EQ(rig.blur->Enabled(), c.boosts);
        EXPECT_EQ(Focus(), c.boosts ? 9.f : 64.f);
    }
}

TEST_F(ChaseCameraTest, NitroBlurClosesOverElevenFramesAndOpensAgain) {
    Build();
    ASSERT_FALSE(rig.blur->Enabled());
    ASSERT_EQ(Focus(), 64.f);
    state->NOSInputFlag = true;
    // Focus drops 5 a frame from 64: 59 after the first, 14 after the tenth, 9 after the eleventh.
    // Frames 12 and 13 check that it stops there.
    for (int frame = 1; frame <= 13; ++frame) {
        RunFrames(1);
        SCOPED_TRACE(testing::Message() << "frame " << frame << " of nitro");
        EXPECT_TRUE(rig.blur->Enabled());
        EXPECT_EQ(Focus(), std::max(9.f, 64.f - 5.f * static_cast<float>(frame)));
    }
    state->NOSInputFlag = false;
    // The way back mirrors it: frame 10 reaches 59 with the blur still on, frame 11 reaches 64 and
    // switches it off.
    for (int frame = 1; frame <= 13; ++frame) {
        RunFrames(1);
        SCOPED_TRACE(testing::Message() << "frame " << frame << " after nitro");
        EXPECT_EQ(Focus(), std::min(64.f, 9.f + 5.f * static_cast<float>(frame)));
        EXPECT_EQ(rig.blur->Enabled(), frame < 11) << "off once fully open";
    }
}

TEST_F(ChaseCameraTest, NitroDrivesTheSceneBlurWhenOneIsGiven) {
    Build();
    GameObject* screen = GameObject::Create("ScreenEffects");
    auto* sceneBlur = screen->AddComponent<FocusBlur>();
    // 2 x 32 is 64, fully open, so three frames of nitro leave 64 - 15 = 49.
    sceneBlur->focusSize = 2.f;
    chase->cameraBlur = sceneBlur;
    state->NOSInputFlag = true;
    RunFrames(3);
    EXPECT_FLOAT_EQ(sceneBlur->focusSize * 32.f, 49.f);
    EXPECT_FALSE(rig.blur->Enabled()) << "the camera's own blur is left alone";
    EXPECT_EQ(Focus(), 64.f);
}

TEST_F(ChaseCameraTest, PivotSettlesAtRestAndJittersWithSpeed) {
    Build();
    Transform& p = rig.pivot->transform();
    p.SetLocalPosition({0.5f, 0.f, 0.f});
    p.SetLocalRotation(EulerToQuat({0.f, 0.f, 40.f}));
    // The offset shrinks by an extra 1 - 1/60 that the rotation doesn't get: 0.5 m becomes about
    // 0.4507 m, while 40 degrees becomes about 36.67.
    RunFrames(1);
    // A standing truck: no jitter, and a pull toward rest by 5 x the frame time.
    EXPECT_NEAR(p.LocalPosition().x, 0.5f * (1.f - kFrame) * (1.f - 5.f * kFrame), 1e-6f);
    EXPECT_NEAR(glm::degrees(glm::angle(p.LocalRotation())), 40.f * (1.f - 5.f * kFrame), 1e-3f);

    SetLocalVelocity({0.f, 0.f, 100.f / 3.6f});
    // Set directly to skip the speed's smoothing; the matching body velocity then keeps it at 100.
    chase->speed = 100.f;
    p.SetLocalPosition(glm::vec3(0.f));
    // At 100 km/h a jitter target is up to (0.5, 1, 1) m; the pull to rest keeps the pivot within
    // about a sixth of that.
    glm::vec3 most{0.f};
    for (int i = 0; i < 300; ++i) {
        RunFrames(1);
        most = glm::max(most, glm::abs(p.LocalPosition()));
    }
    // Guards against a pivot that never moves, which would pass the upper bounds.
    EXPECT_GT(most.y, 0.01f);
    EXPECT_LE(most.x, 0.5f / 6.f);
    EXPECT_LE(most.y, 1.f / 6.f);
    EXPECT_LE(most.z, 1.f / 6.f);
}

namespace {

// Runs on real physics, unlike ChaseCameraTest, whose body simply keeps the velocity it is given.
class ChaseRealTruckTest : public testing_support::PhysicsTest {};

}  // namespace

TEST_F(ChaseRealTruckTest, FollowsADrivenTruckAndSwingsRoundWhenItReverses) {
    Ground(0.f, 400.f);
    auto* state = GameObject::Create("GameState")->AddComponent<GameStateHandler>();
    const pkg::vehicle::VehicleTuning tuning;
    const float lift = -tuning.axleHeight + tuning.frontWheels.suspensionRestLength + tuning.frontWheels.radius - 0.2f;
    GameObject* truck = pkg::vehicle::BuildTruck(tuning, {0.f, lift, 0.f});
    auto* controller = truck->GetComponent<pkg::vehicle::VehicleController>();
    controller->playerControlled = true;
    ChaseCameraRig rig = BuildChaseCameraRig();  // takes the player truck by itself
    const Transform& t = truck->transform();
    // Signed distance of the rig along the truck's nose: negative behind it, positive in front.
    auto along = [&] { return glm::dot(rig.rig->transform().Position() - t.Position(), t.Forward()); };

    RunFor(1.f);
    ASSERT_EQ(rig.chase->playerCar.Get(), truck);
    // nitroAmount isn't set here, so the truck's own supply must stay above the reserve for all
    // four seconds.
    state->NOSInputFlag = true;  // nitro holds the throttle down for the player
    RunFor(4.f);
    EXPECT_EQ(controller->throttleInput, 1.f);
    EXPECT_GT(controller->ForwardSpeed(), 10.f);
    // The tolerance is wide because the camera's smoothed speed lags behind an accelerating truck.
    EXPECT_NEAR(rig.chase->speed, controller->Speed() * 3.6f, controller->Speed() * 3.6f * 0.5f);
    EXPECT_NEAR(along(), -6.f, 1.f) << "behind the truck";
    EXPECT_NEAR(rig.rig->transform().Position().y - t.Position().y, 2.f, 0.5f);
    EXPECT_EQ(rig.blur->focusSize * 32.f, 9.f);

    // Nitro has to be released first, or it would overwrite the reverse throttle with 1.
    state->NOSInputFlag = false;
    controller->throttleInput = -1.f;
    // Long enough to lose the forward speed and then back up fast enough for the view to swing
    // round.
    RunFor(10.f);
    EXPECT_LT(controller->ForwardSpeed(), -5.f);
    EXPECT_GT(along(), 3.f) << "reversing fast, the view is from the truck's front";
    EXPECT_FALSE(rig.blur->Enabled());
}

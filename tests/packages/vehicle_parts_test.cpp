// The controller's smaller services: body repair, camera settings, the active player vehicle, and
// the cinematic intro camera.
#include "packages/vehicle_fixture.h"

#include "packages/vehicle/cinematic_intro_camera.h"
#include "packages/vehicle/vehicle_camera_settings.h"

#include "engine/core/time.h"

using namespace engine;
using namespace pkg::vehicle;
using vehicle_testing::VehicleTest;

namespace {

class VehiclePartsTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        Ground(0.f, 100.f);
    }
};

}  // namespace

TEST_F(VehiclePartsTest, RepairRestoresDeformedPartsAndTellsListeners) {
    Truck t = MakeTruck();
    GameObject* panel = GameObject::Create("Bonnet", t.object);
    panel->transform().SetLocalPosition({0.f, 0.8f, 1.8f});
    // The part is registered undamaged, and the steps below run before it is dented. The pose it
    // holds now is the one RepairBody has to bring back.
    t.controller->deformableParts.push_back(panel);
    int heard = 0;
    t.controller->onRepairBody.AddListener([&] { ++heard; });
    StepFor(0.5f);

    panel->transform().SetLocalPosition({0.1f, 0.6f, 1.7f});  // dented
    panel->transform().SetLocalEulerAngles({0.f, 10.f, 0.f});
    t.controller->RepairBody();
    EXPECT_EQ(t.controller->RepairRequested(), 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(panel->transform().LocalPosition(), glm::vec3(0.f, 0.8f, 1.8f));
    // A quaternion and its negative are the same rotation, so the sign of w is dropped. The 10
    // degree dent has w = cos 5° = 0.9962, which would fail, so this shows the rotation was
    // restored as well as the position.
    EXPECT_GT(std::abs(panel->transform().LocalRotation().w), 0.99999f);
    // Nothing is dented this time, but a repair must still be counted and announced.
    t.controller->RepairBody();
    EXPECT_EQ(t.controller->RepairRequested(), 2);
    EXPECT_EQ(heard, 2);
}

TEST_F(VehiclePartsTest, CameraSettingsApplyOntoTheAskingCamera) {
    Truck t = MakeTruck();
    auto* settings = t.object->GetComponent<VehicleCameraSettings>();
    ASSERT_NE(settings, nullptr);
    // Every value is set here, and the distance of 9 differs from the default 6 checked below, so
    // the assertions after Apply can't pass on an untouched camera.
    settings->settings = {.distance = 9.f, .height = 3.5f, .lookOffset = {0.f, 1.5f, 0.5f}, .fov = 70.f};
    CameraSettings told;
    settings->onApplied.AddListener([&](const CameraSettings& s) { told = s; });
    CameraSettings camera;
    EXPECT_EQ(camera.distance, 6.f);
    settings->Apply(camera);
    EXPECT_EQ(camera.distance, 9.f);
    EXPECT_EQ(camera.height, 3.5f);
    EXPECT_EQ(camera.lookOffset, glm::vec3(0.f, 1.5f, 0.5f));
    EXPECT_EQ(camera.fov, 70.f);
    EXPECT_EQ(told.fov, 70.f);
    EXPECT_EQ(settings->ApplyCount(), 1);
}

TEST_F(VehiclePartsTest, ActivePlayerVehicleIsTheLivePlayersTruck) {
    EXPECT_EQ(VehicleController::ActivePlayerVehicle(), nullptr);
    // An ordinary truck is created ahead of the player's two, so a lookup that returned just the
    // first vehicle it found would be caught.
    Truck enemy = MakeTruck({10.f, 0.f, 0.f});
    Truck first = MakeTruck({-10.f, 0.f, 0.f});
    Truck second = MakeTruck({0.f, 0.f, 20.f});
    first.controller->playerControlled = true;
    second.controller->playerControlled = true;
    (void)enemy;
    Steps(1);
    VehicleController* active = VehicleController::ActivePlayerVehicle();
    ASSERT_NE(active, nullptr);
    // Which of the two player trucks comes first is left open; the test relies only on it being
    // one of them.
    EXPECT_TRUE(active->playerControlled);
    // The other one takes over when this one goes.
    active->gameObject()->SetActive(false);
    VehicleController* next = VehicleController::ActivePlayerVehicle();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, active);
    EXPECT_TRUE(next->playerControlled);
    next->gameObject()->SetActive(false);
    EXPECT_EQ(VehicleController::ActivePlayerVehicle(), nullptr);
}

TEST_F(VehiclePartsTest, IntroCameraSweepsRoundTheTruckAndFinishes) {
    Truck t = SettledTruck({5.f, 0.f, 5.f}, 60.f);
    GameObject* cam = GameObject::Create("Camera");
    auto* intro = GameObject::Create("Intro")->AddComponent<CinematicIntroCamera>();
    intro->cameraObject = cam;
    intro->target = t.object;
    int finished = 0;
    intro->onFinished.AddListener([&] { ++finished; });
    intro->Play();
    EXPECT_TRUE(intro->IsPlaying());

    const glm::vec3 centre = t.object->transform().Position();
    const glm::vec3 look = centre + intro->lookOffset;
    float lowest = 1e9f, highest = -1e9f, nearest = 1e9f;
    glm::vec3 last = cam->transform().Position();
    int moved = 0;
    // The time limit ends the loop if playback carries on past its duration, so that the checks
    // below report it.
    while (intro->IsPlaying() && intro->Elapsed() < 10.f) {
        RunFrames(1);
        const glm::vec3 p = cam->transform().Position();
        moved += glm::distance(p, last) > 1e-4f ? 1 : 0;
        last = p;
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        // Measured across the ground only, so that the height of the wide shot doesn't make the
        // camera seem further from the truck.
        nearest = std::min(nearest, glm::distance(glm::vec2(p.x, p.z), glm::vec2(centre.x, centre.z)));
        // Always looking at the truck.
        EXPECT_GT(glm::dot(cam->transform().Forward(), glm::normalize(look - p)), 0.999f);
    }
    EXPECT_FALSE(intro->IsPlaying());
    EXPECT_EQ(finished, 1);
    // Elapsed time must stop at the duration and not run over by part of the last frame.
    EXPECT_NEAR(intro->Elapsed(), intro->duration, 1e-4f);
    EXPECT_GT(moved, 300);                       // it moves nearly every frame of its 6 s
    EXPECT_LT(lowest, 1.2f);                     // down by the wheels (the ground is at 0)
    EXPECT_GT(highest - centre.y, 5.f);          // and up for the wide shot
    EXPECT_LT(nearest, 6.f);
    // It ends behind the truck, where a chase camera would be.
    const glm::vec3 local = t.object->transform().InverseTransformPoint(cam->transform().Position());
    // The position is taken in the truck's own space, where behind is negative z, so the truck's
    // 60 degree heading doesn't matter.
    EXPECT_LT(local.z, -5.f);
    EXPECT_NEAR(local.x, 0.f, 0.1f);
    // Further frames after the end must not report the finish a second time.
    RunFrames(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(VehiclePartsTest, IntroCameraHoldsStillWhileTimeStandsStill) {
    Truck t = MakeTruck();
    GameObject* cam = GameObject::Create("Camera");
    auto* intro = cam->AddComponent<CinematicIntroCamera>();  // moves its own object
    intro->target = t.object;
    intro->Play();
    RunFrames(30);
    const glm::vec3 p = cam->transform().Position();
    const float elapsed = intro->Elapsed();
    Time::SetTimeScale(0.f);
    RunFrames(120);
    // Exact equality is intended: with time scaled to zero, neither the position nor the elapsed
    // time may change at all over 120 frames.
    EXPECT_EQ(cam->transform().Position(), p);
    EXPECT_EQ(intro->Elapsed(), elapsed);
    EXPECT_TRUE(intro->IsPlaying());
    // Playback has to pick up from where it stood without another call to Play, so one frame is
    // enough to see movement. Time scale is global, which is another reason to restore it.
    Time::SetTimeScale(1.f);
    RunFrames(1);
    EXPECT_NE(cam->transform().Position(), p);
    // Stopped, it stays where it is and never reports a finish.
    int finished = 0;
    intro->onFinished.AddListener([&] { ++finished; });
    intro->Stop();
    const glm::vec3 stoppedAt = cam->transform().Position();
    // Eight seconds is longer than the whole 6 s sweep, so a camera that was merely paused would
    // have finished by now and been counted.
    RunFor(8.f);
    EXPECT_EQ(cam->transform().Position(), stoppedAt);
    EXPECT_EQ(finished, 0);
}

TEST_F(VehiclePartsTest, IntroCameraStartsWhenItsObjectIsSwitchedOn) {
    Truck t = MakeTruck();
    GameObject* rig = GameObject::Create("CinematicCamera");
    // The object is switched off before the component is added, so adding it can't start the
    // sweep. Switching the object on must then start it without a call to Play.
    rig->SetActive(false);
    auto* intro = rig->AddComponent<CinematicIntroCamera>();
    intro->target = t.object;
    EXPECT_FALSE(intro->IsPlaying());
    rig->SetActive(true);
    EXPECT_TRUE(intro->IsPlaying());
    RunFor(3.f);
    EXPECT_NEAR(intro->Elapsed(), 3.f, 0.05f);
}

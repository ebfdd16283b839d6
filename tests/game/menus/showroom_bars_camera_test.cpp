// The comparison bars, the showroom camera, the tutorial switch and the drag orbit.
#include "showroom_fixture.h"

#include "game/menus/on_drag_rotation_handler.h"
#include "game/menus/selection_camera.h"

#include <cmath>

using showroom_testing::ShowroomTest;

TEST_F(ShowroomTest, BarsHeadForTheShownTrucksNumbers) {
    vs->speedRatings = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    Open();
    for (int truck : {3, 1, 4}) {
        SCOPED_TRACE(truck);
        vs->SelectMonsterTruck(truck);
        // At 5% of the remaining way per frame, 400 frames leave 0.95^400 of the gap, about a
        // billionth, which is far inside the tolerance of 1e-3.
        RunFrames(400);
        EXPECT_NEAR(vs->handlingFillBar->FillAmount(), kHit[truck] / 250.f, 1e-3f);
        EXPECT_NEAR(vs->accelerationFillBar->FillAmount(), kHP[truck] / 3500.f, 1e-3f);
        // Truck 3 gives (15 + 10) / 40 = 0.625. The cap is not reached with five trucks, as truck
        // 4 stops at 0.75; index 6 is the first to give 1.
        EXPECT_NEAR(vs->brakeFillBar->FillAmount(), std::min(1.f, (truck * 5 + 10) / 40.f), 1e-3f);
        EXPECT_NEAR(vs->speedFillBar->FillAmount(), vs->speedRatings[static_cast<size_t>(truck)], 1e-3f);
    }
}

TEST_F(ShowroomTest, BarsMoveFivePercentOfTheWayEachFrame) {
    Open();
    vs->SelectMonsterTruck(3);
    // Emptied after the selection so that the starting point is known. The target is 2800 / 3500 =
    // 0.8, so the bar reads 0.04 after one frame and 0.8 * (1 - 0.9025) = 0.078 after two.
    vs->accelerationFillBar->SetFillAmount(0.f);
    RunFrames(1);
    EXPECT_NEAR(vs->accelerationFillBar->FillAmount(), 0.05f * kHP[3] / 3500.f, 1e-5f);
    RunFrames(1);
    EXPECT_NEAR(vs->accelerationFillBar->FillAmount(), (1.f - 0.95f * 0.95f) * kHP[3] / 3500.f, 1e-5f);
}

TEST_F(ShowroomTest, BrakeRatingsFromTheSceneReplaceTheIndexRating) {
    Open();
    // Without ratings the index decides: truck 1 gives 15 / 40 = 0.375. A list of two covers truck
    // 1, which takes 0.4 from it, but not truck 3, which falls back to 25 / 40.
    struct Case {
        std::vector<float> ratings;
        int truck;
        float target;
    } cases[] = {{{}, 0, 0.25f}, {{}, 1, 0.375f}, {{}, 6, 1.f}, {{0.2f, 0.4f}, 1, 0.4f}, {{0.2f, 0.4f}, 3, 25.f / 40.f}};
    for (const Case& c : cases) {
        vs->brakeRatings = c.ratings;
        // The cap is applied on the test's side, so this does not settle whether BrakeTarget caps
        // its own result.
        EXPECT_NEAR(std::min(1.f, vs->BrakeTarget(c.truck)), c.target, 1e-6f) << c.truck;
    }
}

class SelectionCameraTest : public ShowroomTest {
protected:
    // The speed acts as the share of the remaining way covered in a frame: 0.25 moves a quarter of
    // it, and 5 arrives at once without overshooting.
    SelectionCamera* MakeCamera(float speed) {
        auto* cam = engine::GameObject::Create("Camera")->AddComponent<SelectionCamera>();
        cam->vehicleSelection = vs;
        cam->offset = offset;
        cam->speed = speed;
        return cam;
    }
    glm::vec3 TruckAt(int i) const { return vs->vehicles[static_cast<size_t>(i)]->transform().Position(); }
    // How far the camera's view axis misses the truck, in metres.
    static float Miss(const SelectionCamera* cam, glm::vec3 at) {
        // Takes the part of the way to the truck that lies along the view axis off the whole and
        // measures what is left. With d = (3, 0, 4) and f = (0, 0, 1) the miss is 3. Forward must
        // have length one, and a truck straight behind the camera would also give 0.
        const glm::vec3 p = cam->transform().Position();
        const glm::vec3 f = cam->transform().Forward();
        const glm::vec3 d = at - p;
        return glm::length(d - f * glm::dot(d, f));
    }
    glm::vec3 offset{3.f, 2.f, -8.f};
};

TEST_F(SelectionCameraTest, FollowsTheShownTruck) {
    Open();
    SelectionCamera* cam = MakeCamera(5.f);
    RunFrames(1);
    EXPECT_NEAR(glm::distance(cam->transform().Position(), TruckAt(0) + offset), 0.f, 1e-4f);
    for (int truck : {1, 4, 2}) {
        SCOPED_TRACE(truck);
        vs->SelectMonsterTruck(truck);
        // Checked before a frame runs: the target changes with the selection itself, and the
        // camera's own position follows in the next frame.
        EXPECT_NEAR(glm::distance(cam->TargetPosition(), TruckAt(truck) + offset), 0.f, 1e-4f);
        RunFrames(1);
        EXPECT_NEAR(glm::distance(cam->transform().Position(), TruckAt(truck) + offset), 0.f, 1e-4f)
            << "speed 5 jumps in one frame";
        EXPECT_LT(Miss(cam, TruckAt(truck)), 1e-3f) << "looks at the truck";
    }
}

TEST_F(SelectionCameraTest, GlidesBelowSpeedOne) {
    Open();
    SelectionCamera* cam = MakeCamera(0.25f);
    // Places the camera at truck 0 by hand, so that the glide starts from a known point and the
    // fractions below can be worked out.
    cam->transform().SetPosition(TruckAt(0) + offset);
    vs->Next();
    const glm::vec3 from = cam->transform().Position(), to = TruckAt(1) + offset;
    RunFrames(1);
    EXPECT_NEAR(glm::distance(cam->transform().Position(), from + (to - from) * 0.25f), 0.f, 1e-4f);
    RunFrames(1);
    // Two frames leave 0.75 * 0.75 = 0.5625 of the way, so 0.4375 is covered: 4.375 of the 10
    // units between trucks 0 and 1.
    EXPECT_NEAR(glm::distance(cam->transform().Position(), from + (to - from) * (1.f - 0.75f * 0.75f)), 0.f, 1e-4f);
    // The position is still under way here, yet the view axis already meets the truck, so the turn
    // is not eased like the move.
    EXPECT_LT(Miss(cam, TruckAt(1)), 1e-3f);
    RunFrames(120);
    EXPECT_NEAR(glm::distance(cam->transform().Position(), to), 0.f, 1e-3f);
}

// The controller is added while the showroom panel is still closed, so its list of panels is full
// before the first opening.
class TutorialTest : public ShowroomTest {
protected:
    void SetUp() override {
        ShowroomTest::SetUp();
        tutorial = panel->AddComponent<TutorialPannelController>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* g = engine::GameObject::Create("TutorialPanel", panel);
            g->SetActive(false);
            tutorial->pannelToEnable.emplace_back(g);
        }
    }
    // False means that at least one panel is off, not that both are.
    bool PanelsShown() const {
        for (const auto& p : tutorial->pannelToEnable)
            if (!p->ActiveSelf()) return false;
        return true;
    }
    TutorialPannelController* tutorial = nullptr;
};

TEST_F(TutorialTest, PanelsComeUpUntilTheFirstMatch) {
    struct Case {
        bool completed;
        bool shown;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        // The store is emptied before the completed flag is written, or the flag would be lost.
        // The switch and the panels are reset too, because the first case leaves them on and the
        // second expects them off.
        engine::Prefs::DeleteAll();
        tutorial->isTutorial = false;
        for (auto& p : tutorial->pannelToEnable) p->SetActive(false);
        PlayerPrefsHandler::SetIstTutorialCompleted(c.completed);
        Reopen();
        EXPECT_EQ(PanelsShown(), c.shown);
        EXPECT_EQ(tutorial->isTutorial, c.shown);
    }
}

TEST_F(TutorialTest, TestingVehicleFallsBackToTheShownTruck) {
    // Five trucks: no truck 17, so the shown one goes on.
    PlayerPrefsHandler::SetSelectedMode(0);
    Open();
    vs->SelectMonsterTruck(2);
    tutorial->SelecTestingVehicle();
    EXPECT_EQ(PlayerPrefsHandler::PlayerSelected(), 2);
    EXPECT_TRUE(levelPanel->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(TutorialTest, TestingVehicleIsTruckSeventeen) {
    // Brings the list to 20 trucks, so index 17 exists. The names stay at five and the added
    // trucks have no DamageManager, so the showroom must cope with a truck that lacks both.
    // Nothing here buys truck 17 either, and it is still selected.
    for (int i = kTrucks; i < 20; ++i) {
        vs->vehicles.emplace_back(engine::GameObject::Create("Truck"));
        vs->prices.push_back(1000 * i);
    }
    PlayerPrefsHandler::SetSelectedMode(1);
    Open();
    tutorial->SelecTestingVehicle();
    EXPECT_EQ(vs->currentVehicle, 17);
    EXPECT_EQ(PlayerPrefsHandler::PlayerSelected(), 17);
    EXPECT_TRUE(loader->gameObject()->ActiveSelf());
    EXPECT_EQ(loader->sceneName_s, "GamePlay");
}

class DragOrbitTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        orbit = engine::GameObject::Create("Orbit")->AddComponent<OnDragRotationHandler>();
    }
    // Calls the handler directly with a made-up event, so no pointer input or screen position is
    // involved.
    void Drag(glm::vec2 delta) {
        engine::PointerEvent e;
        e.delta = delta;
        e.dragging = true;
        orbit->OnDrag(e);
    }
    OnDragRotationHandler* orbit = nullptr;
};

TEST_F(DragOrbitTest, DragsTurnTheOrbitAndPitchIsClamped) {
    // Set to a value other than zero so that the check below proves the drag cleared it.
    orbit->orbitResetTimer = 1.f;
    Drag({10.f, 0.f});
    // Ten units of drag turn the orbit by 10 * 7.5 * 0.02 = 1.5.
    EXPECT_FLOAT_EQ(orbit->orbitX, 10.f * 7.5f * 0.02f);
    EXPECT_FLOAT_EQ(orbit->orbitResetTimer, 0.f);
    // Dragging up the screen (window y shrinks) tilts the view down.
    Drag({0.f, -20.f});
    EXPECT_FLOAT_EQ(orbit->orbitY, -(20.f * 5.f * 0.02f));
    // Adds 4000 * 5 * 0.02 = 400 to the -2 from the drag above, and the next drag takes off 800.
    // Both go far past the ends of the range, which is not symmetric: 80 one way and -20 the
    // other.
    Drag({0.f, 4000.f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(orbit->orbitY, 80.f);
    Drag({0.f, -8000.f});
    RunFrames(1);
    EXPECT_FLOAT_EQ(orbit->orbitY, -20.f);
}

TEST_F(DragOrbitTest, NeverResetsWithoutAFastPlayerTruck) {
    // Turns the orbit by 300 * 7.5 * 0.02 = 45, a value that a reset during the next five seconds
    // would visibly change.
    Drag({300.f, 0.f});
    const float turned = orbit->orbitX;
    RunFor(5.f);
    EXPECT_FLOAT_EQ(orbit->orbitX, turned);
    EXPECT_FLOAT_EQ(orbit->orbitResetTimer, 0.f);
}

TEST_F(DragOrbitTest, EasesTheObjectTowardTheOrbit) {
    orbit->orbitX = 90.f;
    orbit->rotationDampingSpeed = 5.f;
    const glm::quat want = engine::EulerToQuat({0.f, 90.f, 0.f});
    RunFrames(1);
    // The absolute value is needed because a quaternion and its negative are the same rotation. A
    // result of 1 means equal, and 0.9999 is still about 1.6 degrees short.
    const float first = std::fabs(glm::dot(orbit->transform().Rotation(), want));
    EXPECT_LT(first, 0.9999f) << "not there in one frame";
    RunFor(3.f);
    EXPECT_NEAR(std::fabs(glm::dot(orbit->transform().Rotation(), want)), 1.f, 1e-4f);
}

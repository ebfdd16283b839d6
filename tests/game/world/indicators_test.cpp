// Enemy indicators: the on/off-screen test, where an off-screen arrow sits on the edge, the distance
// scale, and a tracked vehicle's panel in a scene (which part shows, its health bar, its lifetime).
#include "damage_fixture.h"

#include "game/world/indicators/indicator_panel.h"
#include "game/world/indicators/indicator_target.h"
#include "game/world/indicators/indicator_viewer.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/window/screen.h"

#include <cmath>

namespace {

using engine::GameObject;

// Round numbers for working by hand: the centre is (500, 250), and a 5 % margin is 50 pixels
// across and 25 up.
constexpr glm::vec2 kScreen{1000.f, 500.f};


// Calls the viewer's calculations directly with made-up screen points, so no target, panel or
// projection is involved.
class IndicatorMathTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        camera = cam->AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.3f;
        camera->farClipPlane = 600.f;
        viewer = cam->AddComponent<IndicatorViewer>();
    }
    engine::Camera* camera = nullptr;
    IndicatorViewer* viewer = nullptr;
};

struct ScreenCase {
    const char* what;
    // Screen x and y in pixels, with z as the depth in front of the camera; a negative z lies
    // behind it.
    glm::vec3 p;
    bool on;
};

// A point counts as on screen with x between 50 and 950, y between 25 and 475 and depth between
// 0.3 and 600. The margin itself is outside: x = 50 fails where 50.5 passes.
TEST_F(IndicatorMathTest, OnScreenIsTheInner95PercentBetweenTheClipPlanes) {
    const ScreenCase cases[] = {
        {"centre", {500.f, 250.f, 20.f}, true},
        {"just inside the left margin", {50.5f, 250.f, 20.f}, true},
        {"on the 5 % margin", {50.f, 250.f, 20.f}, false},
        {"inside the right margin", {949.f, 250.f, 20.f}, true},
        {"in the right margin", {951.f, 250.f, 20.f}, false},
        {"in the top margin", {500.f, 480.f, 20.f}, false},
        {"in the bottom margin", {500.f, 20.f, 20.f}, false},
        {"behind the camera", {500.f, 250.f, -20.f}, false},
        {"before the near plane", {500.f, 250.f, 0.2f}, false},
        {"beyond the far plane", {500.f, 250.f, 700.f}, false},
    };
    for (const ScreenCase& c : cases) EXPECT_EQ(viewer->OnScreen(c.p, kScreen), c.on) << c.what;
}

struct EdgeCase {
    const char* what;
    glm::vec3 p;
    glm::vec2 at;
    float angle;  // degrees about the view axis; NaN: not checked
};

// The offset from the centre is scaled down until it meets the nearer limit. For (800, 1000) it is
// (300, 750); the height limit of 225 gives a factor of 0.3, so the arrow sits at (590, 475). For
// (4500, 1250) the width limit of 450 over 4000 gives 0.1125 and a height of 362.5. A point behind
// the camera is mirrored first, because its projection comes out reversed.
TEST_F(IndicatorMathTest, OffScreenArrowsSitOnTheEdgeTowardTheTarget) {
    // Centre (500, 250); the arrows stay within 0.9 of the half screen: x in [50, 950], y in [25, 475].
    const EdgeCase cases[] = {
        {"far right", {3000.f, 250.f, 10.f}, {950.f, 250.f}, -90.f},
        {"far left", {-3000.f, 250.f, 10.f}, {50.f, 250.f}, 90.f},
        {"far above", {500.f, 5000.f, 10.f}, {500.f, 475.f}, 0.f},
        {"far below", {500.f, -5000.f, 10.f}, {500.f, 25.f}, 180.f},
        {"up and right, clipped by the top", {800.f, 1000.f, 10.f}, {500.f + 225.f * 300.f / 750.f, 475.f}, NAN},
        {"up and right, clipped by the side", {4500.f, 1250.f, 10.f}, {950.f, 250.f + 450.f * 1000.f / 4000.f}, NAN},
        {"behind the camera on the right shows on the left", {3000.f, 250.f, -10.f}, {50.f, 250.f}, 90.f},
    };
    for (const EdgeCase& c : cases) {
        const IndicatorViewer::EdgePlacement e = viewer->EdgePosition(c.p, kScreen);
        EXPECT_NEAR(e.position.x, c.at.x, 0.01f) << c.what;
        EXPECT_NEAR(e.position.y, c.at.y, 0.01f) << c.what;
        // The depth is passed through unchanged, sign included.
        EXPECT_EQ(e.position.z, c.p.z) << c.what;
        if (!std::isnan(c.angle)) {
            // Compares angles modulo a full turn, so 270 and -90 count as equal.
            const float d = std::remainder(e.angle - c.angle, 360.f);
            EXPECT_NEAR(d, 0.f, 0.01f) << c.what;
        }
    }
}

// The scale is 10 over the distance, held between 0.2 and 100: 40 m gives 0.25, 100 m would give
// 0.1 but stays at 0.2, and 0.05 m would give 200 but stops at 100.
TEST_F(IndicatorMathTest, IndicatorsShrinkWithDistanceWithinTheLimits) {
    const struct {
        float d, scale;
    } cases[] = {{10.f, 1.f}, {50.f, 0.2f}, {100.f, 0.2f}, {5.f, 2.f}, {40.f, 0.25f}, {0.05f, 100.f}, {0.1f, 100.f}};
    for (const auto& c : cases) {
        const glm::vec3 s = viewer->DistanceScale(c.d);
        EXPECT_NEAR(s.x, c.scale, 1e-5f) << c.d;
        EXPECT_EQ(s.x, s.y) << c.d;
        EXPECT_EQ(s.z, 0.f) << c.d;
    }
}

// No frame has run since the viewer was added, so it must have made its canvas on being added to
// the active camera.
TEST_F(IndicatorMathTest, AViewerWithoutACanvasMakesOne) {
    engine::GameObject* canvas = viewer->indicatorCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Name(), "Indicator_Canvas");
    EXPECT_EQ(canvas->Layer(), 16);
    ASSERT_NE(canvas->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->sortOrder, -100);
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->referenceResolution, glm::vec2(1920.f, 1080.f));
}

// ---- In a scene ----

class IndicatorSceneTest : public damage_testing::DamageTest {
protected:
    // Sets up a viewer with a small panel template in place of the game's own, so the tests know
    // exactly which parts a panel has.
    void SetUp() override {
        DamageTest::SetUp();
        // Fixes the pixel size that the edge position is worked out from: half the width is 640.
        engine::Screen::SetSize(1280, 720);
        // Registered under the name the viewer is given below, and before any vehicle is tracked,
        // since panels are built from it.
        W().RegisterTemplate("TestIndicator", [](GameObject* parent) {
            GameObject* g = GameObject::Create("TestIndicator", parent);
            g->AddComponent<engine::RectTransform>();
            auto* panel = g->AddComponent<IndicatorPanel>();
            GameObject* on = GameObject::Create("OnScreen", g);
            on->AddComponent<engine::RectTransform>();
            panel->healthSlider = on->AddComponent<engine::Slider>();
            panel->OnScreen = on;
            GameObject* off = GameObject::Create("OffScreen", g);
            off->AddComponent<engine::RectTransform>();
            panel->OffScreen = off;
            return g;
        });
        GameObject* cam = GameObject::Create("ViewCamera");
        // Inactive until the template name and the camera are set, so that the viewer starts with
        // both.
        cam->SetActive(false);
        camera = cam->AddComponent<engine::Camera>();
        cam->SetTag("MainCamera");
        viewer = cam->AddComponent<IndicatorViewer>();
        viewer->DefaultIndicatorPanel = "TestIndicator";
        viewer->ViewerCamera = camera;
        cam->SetActive(true);
    }
    // The vehicle is switched off while it is moved and given its target component, then on again,
    // so tracking begins with the final position.
    DamageManager* Tracked(glm::vec3 at, float hp = 200.f) {
        DamageManager* dm = Vehicle("Enemy", hp);
        dm->gameObject()->SetActive(false);
        dm->gameObject()->transform().SetPosition(at);
        dm->gameObject()->AddComponent<IndicatorTarget>();
        dm->gameObject()->SetActive(true);
        return dm;
    }
    static IndicatorTarget* Target(DamageManager* dm) { return dm->GetComponent<IndicatorTarget>(); }
    // Null until the viewer has given the target a panel, so run a frame or more after Tracked
    // before using the result.
    static IndicatorPanel* Panel(DamageManager* dm) { return Target(dm)->IPanel.Get(); }
    engine::Camera* camera = nullptr;
    IndicatorViewer* viewer = nullptr;
};

struct PlaceCase {
    const char* what;
    glm::vec3 at;  // the camera at the origin looks along +z
    // Expected state of the panel's two parts; both are false for a vehicle out of range.
    bool on, off;
    bool visible;  // within the screen's inner part, however far
    // Expected panel scale; a negative value leaves it unchecked.
    float scale;
};

// Tracks six vehicles at once, so a panel mixed up with another vehicle's would show. The scale is
// 10 over the distance: 0.25 at 40 m and 0.5 at 20 m.
TEST_F(IndicatorSceneTest, EachTrackedVehicleShowsTheRightPartScaledByDistance) {
    const PlaceCase cases[] = {
        {"ahead, 10 m", {0.f, 0.f, 10.f}, true, false, true, 1.f},
        {"ahead, 40 m", {0.f, 0.f, 40.f}, true, false, true, 0.25f},
        {"right, out of view", {40.f, 0.f, 1.f}, false, true, false, 0.25f},
        {"behind", {0.f, 0.f, -20.f}, false, true, false, 0.5f},
        {"ahead but 150 m away", {0.f, 0.f, 150.f}, false, false, true, -1.f},
        {"behind and 150 m away", {0.f, 0.f, -150.f}, false, false, false, -1.f},
    };
    std::vector<DamageManager*> cars;
    for (const PlaceCase& c : cases) cars.push_back(Tracked(c.at));
    RunFor(0.6f);  // past the show and hide animations
    for (size_t i = 0; i < cars.size(); ++i) {
        const PlaceCase& c = cases[i];
        IndicatorPanel* p = Panel(cars[i]);
        ASSERT_NE(p, nullptr) << c.what;
        EXPECT_EQ(p->OnScreen->ActiveSelf(), c.on) << c.what;
        EXPECT_EQ(p->OffScreen->ActiveSelf(), c.off) << c.what;
        // This flag follows the direction alone: the car 150 m ahead has it set although neither
        // part of its panel is shown.
        EXPECT_EQ(Target(cars[i])->isVisable, c.visible) << c.what;
        if (c.scale > 0.f) {
            EXPECT_NEAR(p->transform().LocalScale().x, c.scale, 1e-3f) << c.what;
        }
        EXPECT_EQ(p->gameObject()->Parent(), viewer->indicatorCanvas.Get()) << c.what;
        EXPECT_EQ(p->gameObject()->Name(), "EnemyCar indicator") << c.what;
    }
    // The on-screen one sits where the car projects (canvas units), the right one on the right edge.
    const glm::vec3 px = camera->WorldToScreenPoint(cars[0]->transform().Position());
    // Pixels per canvas unit. The projection is in pixels and the panel's position in canvas
    // units, so one is divided by the other.
    const float k = viewer->CanvasScale();
    const glm::vec2 placed = Panel(cars[0])->GetComponent<engine::RectTransform>()->AnchoredPosition();
    EXPECT_NEAR(placed.x, px.x / k, 0.01f);
    EXPECT_NEAR(placed.y, px.y / k, 0.01f);
    const glm::vec2 edge = Panel(cars[2])->GetComponent<engine::RectTransform>()->AnchoredPosition();
    // The arrow keeps to 0.9 of the half width: 640 + 576 is pixel 1216.
    EXPECT_NEAR(edge.x * k, 640.f + 0.9f * 640.f, 0.5f);
    EXPECT_NEAR(std::remainder(Panel(cars[2])->OffScreen->transform().LocalEulerAngles().z + 90.f, 360.f), 0.f, 0.5f)
        << "turned toward it";

    // A car that drives into view swaps its arrow for its health bar.
    cars[2]->transform().SetPosition({0.f, 0.f, 20.f});
    // Long enough for the arrow's hide and the health bar's show animations to finish.
    RunFor(0.6f);
    EXPECT_TRUE(Panel(cars[2])->OnScreen->ActiveSelf());
    EXPECT_FALSE(Panel(cars[2])->OffScreen->ActiveSelf());
}

// The bar shows health over the starting 200, so 50 reads 0.25, and it stops at zero when health
// goes negative.
TEST_F(IndicatorSceneTest, TheHealthBarFollowsTheVehiclesHealth) {
    DamageManager* dm = Tracked({0.f, 0.f, 10.f}, 200.f);
    RunFrames(2);
    engine::Slider* bar = Panel(dm)->healthSlider.Get();
    ASSERT_EQ(Panel(dm)->damageManager.Get(), dm);
    const struct {
        float hp, bar;
    } cases[] = {{200.f, 1.f}, {50.f, 0.25f}, {0.f, 0.f}, {-30.f, 0.f}};
    for (const auto& c : cases) {
        // Written straight to the field, without a damage call, so the panel has to read the
        // health again in the next frame.
        dm->HP = c.hp;
        RunFrames(1);
        EXPECT_FLOAT_EQ(bar->Value(), c.bar) << c.hp;
    }
}

// Takes one panel through hiding, the global switch, a repeated request and destruction. The panel
// is kept while its vehicle is inactive and comes back with it.
TEST_F(IndicatorSceneTest, APanelLivesAndHidesWithItsVehicleAndTheTrackingSwitch) {
    DamageManager* dm = Tracked({0.f, 0.f, 10.f});
    RunFrames(2);
    const engine::Ref<GameObject> panel(Panel(dm)->gameObject());
    // The target list is shared state, not the viewer's own, and this reference sees it change
    // through the whole test.
    auto& shared = IndicatorViewer::Shared();
    EXPECT_EQ(shared.Targets.size(), 1u);
    dm->gameObject()->SetActive(false);
    // Checked without running a frame: switching the vehicle off must hide the panel and drop the
    // target from the list at once.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(shared.Targets.empty());
    dm->gameObject()->SetActive(true);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(shared.Targets.size(), 1u);
    IndicatorViewer::StopTracking();
    // Unlike the vehicle's own switch, the tracking switch is given a frame to take effect.
    RunFrames(1);
    EXPECT_FALSE(panel->ActiveSelf()) << "no tracking, no panels";
    IndicatorViewer::StartTracking();
    RunFrames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    // Tracking a tracked one again only says so.
    m_log.Clear();
    // A repeated request must leave the list at one entry, or the vehicle would be tracked twice.
    viewer->TrackTarget(dm->gameObject());
    EXPECT_EQ(m_log.Count("Target is already being tracked."), 1);
    EXPECT_EQ(shared.Targets.size(), 1u);
    engine::Destroy(dm->gameObject());
    RunFrames(2);
    EXPECT_FALSE(panel) << "destroyed with its vehicle";
    EXPECT_TRUE(shared.Targets.empty());
}

}  // namespace

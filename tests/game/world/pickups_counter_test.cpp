// The flying "+coins" counter on a laid-out HUD: it pays exactly the amount it showed, flies at a
// screen width per second and shrinks as it closes in.
#include "../match/match_fixture.h"

#include "game/world/pickups/move_towards_target_position.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The fixture puts a coin display and a hidden counter on a canvas whose units match window
// pixels. A test shows the counter, through Fly or directly, then compares the text it displayed
// (shown) with what the arrival event reported (paid).
class CounterTest : public match_testing::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // The window and the UI system get the same size, so distances worked out in window pixels
        // hold for the layout too.
        engine::Screen::SetSize(kScreen.x, kScreen.y);
        ui = std::make_unique<engine::UiSystem>();
        ui->SetScreenSize(kScreen);
        E().AddSystem(ui.get());
        using engine::GameObject;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        auto* c = canvas->AddComponent<engine::Canvas>();
        c->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;  // one canvas unit a pixel
        GameObject* display = GameObject::Create("CoinDisplay", canvas);
        target = display->AddComponent<engine::RectTransform>();
        target->Place({1.f, 1.f}, {0.5f, 0.5f}, {-100.f, -50.f}, {120.f, 40.f});
        GameObject* panel = GameObject::Create("Panel", canvas);
        panel->AddComponent<engine::RectTransform>()->Stretch();
        // Under a parent scaled by 2, a step written in the counter's local units covers twice
        // that distance on screen, so the frame count below also checks that conversion.
        panel->transform().SetLocalScale({2.f, 2.f, 1.f});  // the counter's parent is scaled
        counterObj = GameObject::Create("Counter", panel);
        // Hidden before the mover is added: showing the counter is what starts a flight, and the
        // target and the listener are not wired up yet.
        counterObj->SetActive(false);
        counterRt = counterObj->AddComponent<engine::RectTransform>();
        reg->ui.coinsPickedUpObject = counterObj;
        reg->ui.coinsPickedUpObjectText = counterObj->AddComponent<engine::Text>();
        counter = counterObj->AddComponent<MoveTowardsTargetPosition>();
        counter->targetPosition = target;
        counter->onCoinsArrived.AddListener([this](int c) { paid.push_back(c); });
        StartMatch(LevelController::ArcadeMode);
        RunFrames(1);
    }
    void TearDown() override {
        // The engine was given a raw pointer, so the system has to be taken out before it is
        // destroyed. The test without a layout has already removed it, so this can be a second
        // removal.
        E().RemoveSystem(ui.get());
        ui.reset();
        MatchTest::TearDown();
    }
    // Shows the counter at the centre of the screen; frames until it hides (or a cap).
    int Fly() {
        // The last flight left the counter beside the display, so every flight starts again from
        // the centre.
        counterRt->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 40.f});
        counterObj->SetActive(true);
        // Read before any frame runs, so the amount has to be chosen and written during
        // activation.
        shown = TextOf(reg->ui.coinsPickedUpObjectText);
        int frames = 0;
        // At the cap the counter is still active, which is how a caller tells a flight that never
        // arrived from a finished one.
        while (counterObj->ActiveSelf() && frames < 600) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    static constexpr glm::ivec2 kScreen{1200, 720};
    std::unique_ptr<engine::UiSystem> ui;
    engine::RectTransform* target = nullptr;
    engine::GameObject* counterObj = nullptr;
    engine::RectTransform* counterRt = nullptr;
    MoveTowardsTargetPosition* counter = nullptr;
    std::vector<int> paid;
    std::string shown;
};

TEST_F(CounterTest, EachFlightPaysExactlyTheAmountItShowed) {
    std::set<int> amounts;
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        paid.clear();
        Fly();
        ASSERT_FALSE(counterObj->ActiveSelf()) << "it reaches the display";
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ("+" + std::to_string(paid[0]), shown);
        amounts.insert(paid[0]);
    }
    // Comparing whole sets fails on a missing amount and also on an unexpected fifth one.
    EXPECT_EQ(amounts, (std::set<int>{30, 50, 70, 100})) << "all four amounts come up";
}

TEST_F(CounterTest, ItCrossesAScreenWidthPerSecondAndShrinksNearTheDisplay) {
    // Centre (600, 360) to the display at (1100, 70) in window pixels: about 578 px, so a little
    // under half a second at 1200 px a second, plus the last 20 px it need not fly.
    const int frames = Fly();
    // 558 px at 1200 px a second is 0.465 s, about 28 frames at 60 a second; the range leaves room
    // for rounding to whole frames.
    EXPECT_GE(frames, 27);
    EXPECT_LE(frames, 31);
    const glm::vec3 s = counterObj->transform().LocalScale();
    EXPECT_LT(s.x, 1.f) << "shrunk within a quarter screen of the display";
    // Strictly greater, because the flight ends short of the target and the shrinking is never
    // completed.
    EXPECT_GT(s.x, MoveTowardsTargetPosition::kShrunkScale);
    EXPECT_FLOAT_EQ(s.x, s.y);

    counterObj->SetActive(true);
    EXPECT_EQ(counterObj->transform().LocalScale(), glm::vec3(1.f)) << "full size again each time it shows";
}

TEST_F(CounterTest, WithoutALayoutItWaitsInPlace) {
    E().RemoveSystem(ui.get());
    counterObj->SetActive(true);
    const glm::vec2 at = counterRt->AnchoredPosition();
    // Roughly four times the length of a normal flight, so a counter that moved at all would show
    // it.
    RunFrames(120);
    EXPECT_TRUE(counterObj->ActiveSelf());
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(counterRt->AnchoredPosition(), at);
}

TEST(CounterSlerp, BlendsDirectionAndLength) {
    struct Case {
        glm::vec3 a, b;
        float t;
        glm::vec3 want;
    };
    // Parallel vectors blend by length alone: halfway from 1 to 0.3 is 0.65. A t of 2 is held at 1
    // and gives the end point. Perpendicular vectors of length 1 and 2 meet at 45 degrees with
    // length 1.5. A zero vector has no direction, so that row expects the plain linear blend.
    const Case cases[] = {
        {glm::vec3(1.f), glm::vec3(0.3f), 0.5f, glm::vec3(0.65f)},
        {glm::vec3(1.f), glm::vec3(0.3f), 2.f, glm::vec3(0.3f)},
        {{1.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, 0.5f, glm::vec3(0.70710677f, 0.70710677f, 0.f) * 1.5f},
        {glm::vec3(0.f), glm::vec3(1.f), 0.25f, glm::vec3(0.25f)},
    };
    for (const Case& c : cases) {
        const glm::vec3 got = MoveTowardsTargetPosition::Slerp(c.a, c.b, c.t);
        EXPECT_NEAR(glm::distance(got, c.want), 0.f, 1e-5f) << c.t;
    }
}

}  // namespace

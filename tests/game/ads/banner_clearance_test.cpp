// The menu's top row steps down under the banner ads while they show and comes back when they go.
#include "adapter_fixture.h"

#include "game/ads/banner_clearance.h"

#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

namespace ads_testing {
namespace {

// Adds a UI system with a fixed screen, so element and banner rectangles can be compared directly.
// Screen y grows downwards here: a larger min.y is lower on the screen.
class BannerClearanceTest : public AdapterTest {
protected:
    void SetUp() override {
        AdapterTest::SetUp();
        m_input.SetScreenSize(kScreen);
        m_ui = std::make_unique<engine::UiSystem>(&m_input);
        m_ui->SetScreenSize(kScreen);
        E().AddSystem(m_ui.get());
    }
    void TearDown() override {
        // The engine was given a raw pointer, so the system is removed from it before being
        // destroyed, and both happen while the engine is still up.
        E().RemoveSystem(m_ui.get());
        m_ui.reset();
        AdapterTest::TearDown();
    }
    // A top-right element the size of the menu's coin count, on a canvas of its own.
    engine::RectTransform* TopRightElement(glm::vec2 position) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* g = engine::GameObject::Create("Coins", canvas);
        auto* rt = g->AddComponent<engine::RectTransform>();
        // Anchored to the top-right corner, so negative positions move left and down: a y of -52
        // lies within reach of a top banner, the -400 of the second test lies below it.
        rt->Place({1.f, 1.f}, {1.f, 1.f}, position, {400.f, 96.f});
        g->AddComponent<engine::Image>();
        g->AddComponent<BannerClearance>();
        return rt;
    }
    // Largest bottom edge among the visible banners, or 0 when there are none: bottoms at 50 and
    // 60 give 60. The size check comes first because index 3 may be read only when the rectangle
    // has its four values.
    static float LowestBanner() {
        float bottom = 0.f;
        for (const pkg::ads::BannerView* b : pkg::ads::BannerView::Live())
            if (b->Visible() && b->ScreenRect().size() == 4) bottom = std::max(bottom, b->ScreenRect()[3]);
        return bottom;
    }

    static constexpr glm::ivec2 kScreen{1280, 720};
    engine::InputState m_input;
    std::unique_ptr<engine::UiSystem> m_ui;
};

// Measures the element before the load, with the banners up, after hiding them and after showing
// them again. With a banner bottom at 60 the element's top must land from 60 up to, but not at,
// 80.
TEST_F(BannerClearanceTest, TheTopRowStepsBelowTheBannersAndBack) {
    Build();
    engine::RectTransform* coins = TopRightElement({-190.f, -52.f});
    RunFrames(2);
    const float unmovedTop = coins->ScreenRect().min.y;
    ASSERT_LT(unmovedTop, 60.f) << "the fixture's element sits where a top banner goes";

    banner->RequestBannerAd();
    // Build leaves the latency at 0.5 s, so one second covers the load and leaves frames for the
    // element to move.
    RunFor(1.f);
    const float bannerBottom = LowestBanner();
    ASSERT_GT(bannerBottom, unmovedTop) << "the banners came and cover the element";
    EXPECT_GE(coins->ScreenRect().min.y, bannerBottom) << "clear of the banner";
    EXPECT_LT(coins->ScreenRect().min.y, bannerBottom + 20.f) << "just below it, not far down";

    banner->HideBannerAd();
    RunFrames(3);
    // Equality with the first measurement shows that the whole shift is taken back, with no
    // remainder left to add up over repeated hiding and showing.
    EXPECT_FLOAT_EQ(coins->ScreenRect().min.y, unmovedTop) << "back where it was";

    banner->ShowBannerAd();
    RunFrames(3);
    EXPECT_GE(coins->ScreenRect().min.y, bannerBottom);
}

TEST_F(BannerClearanceTest, AnElementTheBannersDoNotReachStaysPut) {
    Build();
    engine::RectTransform* low = TopRightElement({-190.f, -400.f});
    RunFrames(2);
    const float top = low->ScreenRect().min.y;
    banner->RequestBannerAd();
    RunFor(1.f);
    // Without this check the test would also pass when no banner came at all.
    ASSERT_GT(LowestBanner(), 0.f);
    EXPECT_FLOAT_EQ(low->ScreenRect().min.y, top);
    EXPECT_EQ(low->GetComponent<BannerClearance>()->Shift(), 0.f);
}

}  // namespace
}  // namespace ads_testing

// The loading screen: minimum time, bar and percentage, tap to continue, time scale 0.
#include "support/engine_fixture.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/loading/scene_loader.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Leaves the loader on an inactive screen, so each test can change its options first and then
// begin the wait, either by activating the screen or by calling LoadScene.
class SceneLoaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().Scenes().Register("Next", [](SceneBuilder& b) { b.Step([] { GameObject::Create("next-root"); }); });
        GameObject* screen = GameObject::Create("LoadingScreen");
        screen->SetActive(false);
        loader = screen->AddComponent<SceneLoader>();
        bar = GameObject::Create("Bar", screen)->AddComponent<Image>();
        text = GameObject::Create("Percent", screen)->AddComponent<Text>();
        loader->loadingBar_I = bar;
        loader->loadingValue_T = text;
        loader->sceneName_s = "Next";
    }
    bool Switched() { return E().Scenes().ActiveSceneName() == "Next"; }
    SceneLoader* loader = nullptr;
    Image* bar = nullptr;
    Text* text = nullptr;
};

}  // namespace

TEST_F(SceneLoaderTest, ShowsTheNewSceneOnlyAfterTheWaitTime) {
    loader->gameObject()->SetActive(true);
    RunFor(2.5f);
    EXPECT_FALSE(Switched()) << "the scene loaded at once, but the screen stays up 5 s";
    // 2.5 s of the 5 s wait fill half the bar. The text may trail it by a point or two, hence the
    // two accepted values below.
    EXPECT_NEAR(bar->FillAmount(), 0.5f, 0.02f);
    EXPECT_EQ(text->text().rfind("LOADING...     ", 0), 0u);
    EXPECT_TRUE(text->text() == "LOADING...     49%" || text->text() == "LOADING...     48%") << text->text();
    // Brings the total to 4.9 s, just short of the wait; the next 0.2 s carry it to 5.1 s.
    RunFor(2.4f);
    EXPECT_FALSE(Switched());
    RunFor(0.2f);
    EXPECT_TRUE(Switched());
}

TEST_F(SceneLoaderTest, BarStandsStillAtTimeScaleZero) {
    loader->gameObject()->SetActive(true);
    RunFor(1.f);
    const float fill = bar->FillAmount();
    Time::SetTimeScale(0.f);
    // Frames still run here, but scaled time does not advance. Ten seconds would be twice the wait
    // if the loader counted unscaled time.
    RunFor(10.f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), fill);
    EXPECT_FALSE(Switched());
}

TEST_F(SceneLoaderTest, WaitsForTheTapWhenAsked) {
    loader->autoLoadNextSceneOnComplete = false;
    loader->gameObject()->SetActive(true);
    RunFor(8.f);
    EXPECT_FALSE(Switched());
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.f);
    loader->TapToContinue();
    RunFrames(2);
    EXPECT_TRUE(Switched());
}

TEST_F(SceneLoaderTest, AnEarlyTapStillWaitsForTheBar) {
    loader->autoLoadNextSceneOnComplete = false;
    // Called while the screen is still inactive, so LoadScene has to begin the wait by itself.
    loader->LoadScene("Next");
    RunFor(1.f);
    loader->TapToContinue();
    // The tap came at 1 s and this is 4 s. The switch is expected by 5.2 s with no second tap, so
    // the early one must be remembered.
    RunFor(3.f);
    EXPECT_FALSE(Switched());
    RunFor(1.2f);
    EXPECT_TRUE(Switched());
}

TEST_F(SceneLoaderTest, UnknownSceneKeepsTheScreenUp) {
    loader->LoadScene("Nowhere");
    // Runs past the 5 s wait, so the failed load has happened; the count of 1 also shows that it
    // is not tried again each frame.
    RunFor(7.f);
    EXPECT_EQ(m_log.Count("no scene named \"Nowhere\"", LogLevel::Error), 1);
    EXPECT_TRUE(loader->gameObject()->ActiveSelf());
}

TEST_F(SceneLoaderTest, PercentageCountsFromZeroAndFreezesOnceTheWaitIsOver) {
    loader->autoLoadNextSceneOnComplete = false;
    loader->gameObject()->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(text->text(), "LOADING...     0%");
    RunFor(6.f);
    const std::string last = text->text();
    EXPECT_TRUE(last == "LOADING...     99%" || last == "LOADING...     98%") << last;
    RunFor(2.f);
    EXPECT_EQ(text->text(), last) << "not rewritten after the wait";
    // The elapsed time stops exactly at the wait time, although more than 8 s have been run.
    EXPECT_FLOAT_EQ(loader->sceneLoaderEnabledTime, loader->waitTimeToLoad);
}

TEST_F(SceneLoaderTest, ALoaderWithoutPercentageTextStillFillsItsBar) {
    loader->loadingValue_T.Reset();
    loader->gameObject()->SetActive(true);
    RunFor(1.f);
    EXPECT_NEAR(bar->FillAmount(), 0.2f, 0.02f);
    // 5.3 s in all, so the missing text must not keep the scene from switching either.
    RunFor(4.3f);
    EXPECT_TRUE(Switched());
}

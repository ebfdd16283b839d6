// The long-lived helpers of the menu scene: the start-up service, the policy sub-manager, the
// survive-loads marker, the rating picture and the coin label.
#include "menu_fixture.h"

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/advance_features_manager.h"
#include "game/menus/coins_label.h"
#include "game/menus/main_menu_sub_manager.h"
#include "game/menus/menu_widgets.h"

using namespace engine;
using menu_testing::MenuTest;

namespace {

class ServicesTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Two scenes with different roots let a test leave one and see what came along to the
        // other.
        E().Scenes().Register("A", [](SceneBuilder& b) { b.Step([] { GameObject::Create("a-root"); }); });
        E().Scenes().Register("B", [](SceneBuilder& b) { b.Step([] { GameObject::Create("b-root"); }); });
        E().Scenes().LoadScene("A");
        RunFrames(1);
    }
    void Load(const char* scene) {
        E().Scenes().LoadScene(scene);
        RunFrames(1);
    }
};

}  // namespace

TEST_F(ServicesTest, StartUpServiceFixesTheFrameRateKeepsTheScreenOnAndSurvivesLoads) {
    // The starting value of -1 is checked first, so that the 60 below is known to come from the
    // service.
    ASSERT_EQ(E().App().TargetFrameRate(), -1);
    GameObject* parent = GameObject::Create("Services");
    // Created under a parent on purpose: a nested service must still reach the persistent scene.
    // The checks that follow need no frame, so the setup happens as the component is added.
    auto* first = GameObject::Create("Startup", parent)->AddComponent<AdvanceFeaturesManager>();
    EXPECT_EQ(E().App().TargetFrameRate(), 60);
    EXPECT_TRUE(E().App().ScreenNeverSleeps());
    EXPECT_EQ(AdvanceFeaturesManager::Instance(), first);
    Load("B");
    ASSERT_EQ(AdvanceFeaturesManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->GetScene(), E().Scenes().PersistentScene());

    // A later one replaces the first.
    auto* second = GameObject::Create("Startup2")->AddComponent<AdvanceFeaturesManager>();
    // The replaced service is gone only after this frame, which is why the object count is checked
    // here and not straight after the second one is created.
    RunFrames(1);
    EXPECT_EQ(AdvanceFeaturesManager::Instance(), second);
    EXPECT_EQ(W().FindObjectsOfType<AdvanceFeaturesManager>().size(), 1u);
    // Ensure must return the service that exists and not create a third.
    EXPECT_EQ(AdvanceFeaturesManager::Ensure(), second);
}

// Both claims end as one log entry each, at Error level; the missing Coins key shows that no
// payout was stored.
TEST_F(ServicesTest, StartUpServiceLogsClaimsAndGrantsNothing) {
    auto* s = AdvanceFeaturesManager::Ensure();
    s->OnClaimTimeReward(3);
    s->OnClaimDailyReward(5);
    EXPECT_EQ(m_log.Count("Claimed Time Reward With Index : 3", LogLevel::Error), 1);
    EXPECT_EQ(m_log.Count("Claimed Daily Reward With Day : 5", LogLevel::Error), 1);
    EXPECT_FALSE(Prefs::HasKey("Coins"));
}

TEST_F(ServicesTest, TheNewestSubManagerTakesOverAndSurvivesLoads) {
    auto* older = GameObject::Create("Sub", GameObject::Create("Parent"))->AddComponent<MainMenuSubManager>();
    EXPECT_EQ(MainMenuSubManager::instance.Get(), older);
    Load("B");
    ASSERT_TRUE(MainMenuSubManager::instance);
    auto* newer = GameObject::Create("Sub2")->AddComponent<MainMenuSubManager>();
    RunFrames(1);
    EXPECT_EQ(MainMenuSubManager::instance.Get(), newer);
    EXPECT_EQ(W().FindObjectsOfType<MainMenuSubManager>().size(), 1u);
    // The second load checks that the replacement has itself become persistent, not just current.
    Load("A");
    EXPECT_EQ(MainMenuSubManager::instance.Get(), newer);
}

TEST_F(ServicesTest, SubManagerPanelsAndRestart) {
    auto* sub = GameObject::Create("Sub")->AddComponent<MainMenuSubManager>();
    sub->loginPanel = Panel("Login");
    sub->privacyPolicyPanel = Panel("Policy", true);
    sub->mainMenuPanel = Panel("Main", true);
    sub->dailyRewardMainPanel = Panel("Daily", true);
    sub->timeRewardMainPanel = Panel("Timed", true);
    sub->privacyPolicyOnWarningPanel = Panel("Warning");
    // Declining only raises the warning; the app quits through the separate call at the end of
    // this test.
    sub->DeclinedPrivacyPolicy();
    EXPECT_TRUE(sub->privacyPolicyOnWarningPanel->ActiveSelf());
    sub->AcceptPrivacyPolicy();
    EXPECT_TRUE(sub->loginPanel->ActiveSelf());
    for (GameObject* g : {sub->privacyPolicyPanel.Get(), sub->mainMenuPanel.Get(), sub->dailyRewardMainPanel.Get(),
                          sub->timeRewardMainPanel.Get()})
        EXPECT_FALSE(g->ActiveSelf()) << g->Name();
    EXPECT_FALSE(Prefs::HasKey("PrivacyPolicy")) << "accepting here stores nothing";

    // This object is not part of scene A's registered steps, so a rebuilt scene cannot contain it.
    // The sub-manager itself outlives the reload and is used again below.
    GameObject* marker = GameObject::Create("a-only");
    sub->Restart();
    RunFrames(1);
    EXPECT_EQ(E().Scenes().ActiveSceneName(), "A");
    EXPECT_EQ(TheWorld().Find("a-only"), nullptr) << "the scene was built afresh";
    (void)marker;
    sub->QuitGameOnDeclinedPrivacyPolicy();
    EXPECT_TRUE(E().App().QuitRequested());
}

TEST_F(ServicesTest, MarkedObjectsOutliveTheirScene) {
    GameObject* kept = GameObject::Create("Kept", GameObject::Create("Parent"));
    kept->AddComponent<DontDestroyOnLoadInstance>();
    Load("B");
    EXPECT_NE(TheWorld().Find("Kept"), nullptr);
    // Only the marked object is carried over; its former parent goes with the old scene.
    EXPECT_EQ(TheWorld().Find("Parent"), nullptr);
}

TEST_F(ServicesTest, RatingPictureIsAtLeastEightyThreePercentFullOnEveryActivation) {
    GameObject* g = Panel("Rating");
    auto* img = g->AddComponent<Image>();
    g->AddComponent<RatingPngSetter>();
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200; ++i) {
        // Emptied before each activation, so an activation that set nothing would read 0 and fail
        // the lower bound.
        img->SetFillAmount(0.f);
        g->SetActive(true);
        lo = std::min(lo, img->FillAmount());
        hi = std::max(hi, img->FillAmount());
        g->SetActive(false);
    }
    EXPECT_GE(lo, 0.83f);
    EXPECT_LE(hi, 1.f);
    // The allowed range is 0.17 wide, so over 200 activations a spread above 0.05 is easily
    // reached by a varying fill, while a constant one gives 0.
    EXPECT_GT(hi - lo, 0.05f) << "the fill varies";
}

TEST_F(ServicesTest, CoinLabelFollowsTheStoredBalanceEvenWithoutTheWalletsEvent) {
    auto* t = GameObject::Create("Coins")->AddComponent<Text>();
    t->gameObject()->AddComponent<CoinsLabel>();
    RunFrames(1);
    EXPECT_EQ(t->text(), "0");
    // Written straight to the store with no wallet in the scene, so the label can learn of it only
    // by reading the balance itself.
    Prefs::SetInt("Coins", 1234567);
    RunFrames(1);
    EXPECT_EQ(t->text(), "1,234,567");
    // The samples cover the last value without a separator, the first with one, a minus sign that
    // must not be counted as a digit, and the largest int.
    for (auto [v, s] : {std::pair{999, "999"}, {1000, "1,000"}, {-4500, "-4,500"}, {2147483647, "2,147,483,647"}})
        EXPECT_EQ(CoinsLabel::Format(v), s);
}

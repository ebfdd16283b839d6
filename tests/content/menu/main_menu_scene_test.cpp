// The "MainMenu" scene as the game builds it: every field wired, and a player's path through it
// by button names from the policy dialog to the loading screen.
#include "game/menus/menu_fixture.h"

#include "content/content.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/admob_ads_controller.h"
#include "game/ads/applovin_ads_controller.h"
#include "game/ads/internet_reachability.h"
#include "game/ads/show_ads_controller.h"
#include "game/menus/advance_features_manager.h"
#include "game/menus/flag_mode_selection.h"
#include "game/menus/level_selection.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"

#include <algorithm>

using namespace engine;
using menu_testing::MenuTest;

namespace {

// Loads the real menu scene once per test, on top of what MenuTest prepares, and offers name-based
// taps so that a test reads like a player's session. The content has to be registered before the
// scene can be loaded, and the menu pointer is taken only after two frames have run.
class MenuSceneTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        content::RegisterAll(E());
        // Ties the tests to the scene the game itself opens on: if the default first scene
        // changes, this fails before any test walks through the wrong one.
        ASSERT_STREQ(content::DefaultFirstScene(E()), "MainMenu");
        ASSERT_TRUE(E().Scenes().LoadScene("MainMenu"));
        RunFrames(2);
        menu = MainMenu::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the menu
        // pointer without checking it.
        ASSERT_NE(menu, nullptr);
    }
    // Clicks the active button of that name, as a player's tap would.
    void Tap(const std::string& name) {
        // Names are not unique across panels: btnPlay is tapped on the main panel and again after
        // a level is chosen. Which button is hit depends on the panel that is open, so the order
        // of taps matters.
        GameObject* g = TheWorld().Find(name);
        ASSERT_NE(g, nullptr) << name << " is not on screen";
        Button* b = g->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        // Click() is called directly on the button, so a locked one has to be ruled out first.
        // These ASSERTs leave only this helper, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(b->IsInteractable()) << name;
        b->Click();
        RunFrames(1);
    }
    // Needs the object and all its parents active. An unset reference also counts as not shown, so
    // an expectation that a panel is hidden says nothing about its being wired; the test of the
    // fields covers that.
    bool Shown(const Ref<GameObject>& g) { return g && g->ActiveInHierarchy(); }
};

}  // namespace

TEST_F(MenuSceneTest, EveryFieldOfTheMenuIsSet) {
    // Each row pairs a field's name with whether it is set, so a failure can say which one is
    // missing. A field added to the menu is not covered until it gets a row here.
    const struct {
        const char* name;
        bool set;
    } fields[] = {
        {"policyPanel", bool(menu->policyPanel)},
        {"mainPanel", bool(menu->mainPanel)},
        {"modePanel", bool(menu->modePanel)},
        {"dailyRewardPanel", bool(menu->dailyRewardPanel)},
        {"vehicleSelectionPanel", bool(menu->vehicleSelectionPanel)},
        {"flagModeSelectionPanel", bool(menu->flagModeSelectionPanel)},
        {"inventoryPannel", bool(menu->inventoryPannel)},
        {"settingsPanel", bool(menu->settingsPanel)},
        {"loadingPanel", bool(menu->loadingPanel)},
        {"envObj", bool(menu->envObj)},
        {"coinsMode", bool(menu->coinsMode)},
        {"freeModeBtn", bool(menu->freeModeBtn)},
        {"freeModeBtnContainerToDisable", bool(menu->freeModeBtnContainerToDisable)},
        {"survivalModeBtn", bool(menu->survivalModeBtn)},
        {"survivalModeBtnContainerToDisable", bool(menu->survivalModeBtnContainerToDisable)},
        {"flagModeBtn", bool(menu->flagModeBtn)},
        {"flagModeBtnContainerToDisable", bool(menu->flagModeBtnContainerToDisable)},
        {"cashModeBtn", bool(menu->cashModeBtn)},
        {"cashModeBtnContainerToDisable", bool(menu->cashModeBtnContainerToDisable)},
        {"cashModeBtnContainerToWatchAd", bool(menu->cashModeBtnContainerToWatchAd)},
        {"quitPanel", bool(menu->quitPanel)},
    };
    // EXPECT and not ASSERT, so one run lists all the unset fields.
    for (const auto& f : fields) EXPECT_TRUE(f.set) << f.name;
    EXPECT_TRUE(menu->loadingPanel->executeInStart);
    // The career test below times its waits around these five seconds; change both together.
    EXPECT_FLOAT_EQ(menu->loadingPanel->waitTimeToLoad, 5.f);
    EXPECT_TRUE(menu->loadingPanel->loadingBar_I);
    EXPECT_TRUE(menu->loadingPanel->loadingValue_T);
    EXPECT_GE(menu->coinsMode->transform().ChildCount(), 1);

    // The level selection is hidden when the menu opens, so the search has to include inactive
    // objects.
    auto* levels = W().FindObjectOfType<LevelSelection>(true);
    ASSERT_NE(levels, nullptr);
    // The row test further down counts on twenty as well: its largest cases are 20 and 21.
    ASSERT_EQ(levels->levelButtons.size(), 20u);
    for (auto& b : levels->levelButtons) {
        ASSERT_TRUE(b);
        EXPECT_GE(b->transform().ChildCount(), 3);
    }
    EXPECT_TRUE(levels->content);
    // Must be the very same panel the menu holds; a second copy would be opened by one and left
    // alone by the other.
    EXPECT_EQ(levels->vehicleSelectionPanel, menu->vehicleSelectionPanel);
    auto* flags = W().FindObjectOfType<FlagModeSelection>(true);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->modeSelection, menu->modePanel);
    EXPECT_EQ(flags->vehicleSelection, menu->vehicleSelectionPanel);

    // The first scene brings the wallet and the start-up service along, and they outlive it.
    ASSERT_NE(Data_Container::Instance(), nullptr);
    ASSERT_NE(AdvanceFeaturesManager::Instance(), nullptr);
    // Living in the persistent scene is what keeps the service when a scene load clears the menu
    // away.
    EXPECT_EQ(AdvanceFeaturesManager::Instance()->gameObject()->GetScene(), E().Scenes().PersistentScene());
    EXPECT_EQ(E().App().TargetFrameRate(), 60);
}

TEST_F(MenuSceneTest, FreshInstallOpensOnThePolicyOverTheMainPanel) {
    EXPECT_TRUE(Shown(menu->policyPanel));
    EXPECT_TRUE(Shown(menu->mainPanel));
    for (auto* p : {&menu->modePanel, &menu->vehicleSelectionPanel, &menu->flagModeSelectionPanel, &menu->quitPanel})
        EXPECT_FALSE(Shown(*p));
    // No levels are completed yet. The flag mode test below opens this button by storing three.
    EXPECT_FALSE(menu->flagModeBtn->Interactable());
    EXPECT_TRUE(menu->survivalModeBtn->Interactable()) << "survival is open from the start";
    // The fallback of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(Prefs::GetInt("Controls", -1), 0);
}

TEST_F(MenuSceneTest, CareerPathFromThePolicyToTheLoadingScreen) {
    // Registers GamePlay as a scene with a single object, so the loading screen has somewhere to
    // go without a whole match being built. It has to be done before the loading screen gets
    // there.
    E().Scenes().Register("GamePlay", [](SceneBuilder& b) { b.Step([] { GameObject::Create("match-root"); }); });
    Tap("btnAccept");
    EXPECT_FALSE(Shown(menu->policyPanel));
    EXPECT_EQ(Prefs::GetInt("PrivacyPolicy", 0), 1);
    Tap("btnPlay");
    EXPECT_TRUE(Shown(menu->modePanel));
    EXPECT_FALSE(Shown(menu->mainPanel));
    Tap("btnCareer");
    EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), 0);
    EXPECT_TRUE(Shown(menu->vehicleSelectionPanel));
    Tap("Select");
    // Without the true argument only an active object is found, so a result here means that the
    // level row is really open.
    auto* levels = W().FindObjectOfType<LevelSelection>();
    ASSERT_NE(levels, nullptr) << "the career goes on to the level row";
    Tap("Level0");
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevel(), 0);
    Tap("btnPlay");
    ASSERT_TRUE(Shown(menu->loadingPanel->gameObject()));
    EXPECT_EQ(menu->loadingPanel->sceneName_s, "GamePlay");
    // The wait is five seconds: after 4.5 the menu must still be the active scene, and one second
    // more, at 5.5, the load must have happened.
    RunFor(4.5f);
    EXPECT_EQ(E().Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_NE(menu->loadingPanel->loadingValue_T->text().find("LOADING...     "), std::string::npos);
    RunFor(1.f);
    EXPECT_EQ(E().Scenes().ActiveSceneName(), "GamePlay");
    EXPECT_NE(AdvanceFeaturesManager::Instance(), nullptr) << "the start-up service survives the load";
    EXPECT_NE(Data_Container::Instance(), nullptr);
}

TEST_F(MenuSceneTest, FlagModePathStoresItsOptions) {
    Tap("btnAccept");
    // The locks were worked out when the scene started, with nothing completed, so storing
    // progress is not enough; ApplyModeLocks must run again or the tap on the flag mode button
    // fails.
    PlayerPrefsHandler::SetLevelsCompleted(3);
    menu->ApplyModeLocks();
    Tap("btnPlay");
    Tap("btnFlagMode");
    ASSERT_TRUE(Shown(menu->flagModeSelectionPanel));
    // The button's name ends in its row's label, space included, so rewording the label breaks the
    // tap.
    Tap("btnIncreaseMATCH TIME");
    Tap("btnIncreaseOPPONENTS");
    Tap("btnSelect");
    // The values after one step up on each row; a new default or step size changes both numbers.
    EXPECT_EQ(PlayerPrefsHandler::FlagModeTime(), 150);
    EXPECT_EQ(PlayerPrefsHandler::FlagModeOpponents(), 3);
    EXPECT_TRUE(Shown(menu->vehicleSelectionPanel));
}

TEST_F(MenuSceneTest, MainPanelLinksAndDialogsByName) {
    // Set before the taps because the store link checked below carries this identifier.
    E().App().SetPackageIdentifier("com.example.trucks");
    Tap("btnAccept");
    Tap("btnRateUs");
    Tap("btnMoreGames");
    Tap("btnPrivacyPolicy");
    // Three taps must open three links, in the order tapped, since entry 0 is then read as the
    // rating link. An ASSERT keeps that read inside the list.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "market://details?id=com.example.trucks");
    Tap("btnQuit");
    EXPECT_TRUE(Shown(menu->quitPanel));
    Tap("btnQuitNo");
    EXPECT_FALSE(Shown(menu->quitPanel));
    Tap("btnDailyReward");
    EXPECT_TRUE(Shown(menu->dailyRewardPanel));
    // Opening the quit dialog and answering no must not leave a quit request behind.
    EXPECT_FALSE(E().App().QuitRequested());
}

// A first start has the ad gate before any match: the menu's video buttons find it, it outlives the
// menu, and the match's scene (which makes one when started on its own) leaves it the only one.
TEST_F(MenuSceneTest, TheFirstSceneBringsTheAdGateAndItStaysTheOnlyOne) {
    // Kept for the whole test, so that after each load the instance can be compared with this very
    // object.
    ShowAdsController* gate = ShowAdsController::Instance();
    ASSERT_NE(gate, nullptr) << "no ad gate on a first start";
    ASSERT_NE(ApplovinAdsController::Instance(), nullptr);
    ASSERT_NE(AdmobAdsController::Instance(), nullptr);
    EXPECT_EQ(gate->gameObject()->GetScene(), E().Scenes().PersistentScene());
    // What the remote flags write in the menu must be what the match's requests see.
    gate->showRewardedAdsFlag = true;
    // Goes into the match, back to the menu and into the match again, so both scenes are loaded
    // while a gate already exists.
    for (const char* scene : {"GamePlay", "MainMenu", "GamePlay"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(E().Scenes().LoadScene(scene));
        RunFrames(2);
        // Inactive objects are counted too, so a duplicate that was merely switched off is caught.
        EXPECT_EQ(W().FindObjectsOfType<ShowAdsController>(true).size(), 1u);
        EXPECT_EQ(W().FindObjectsOfType<ApplovinAdsController>(true).size(), 1u);
        EXPECT_EQ(W().FindObjectsOfType<AdmobAdsController>(true).size(), 1u);
        // An ASSERT, because the next line reads through the old pointer, which is good only while
        // the first gate is still the instance.
        ASSERT_EQ(ShowAdsController::Instance(), gate);
        EXPECT_TRUE(gate->showRewardedAdsFlag);
    }
}

// The cash-mode video: asking stores nothing, so a refused or unfinished video leaves the stored
// mode alone; the reward stores survival and moves on to the showroom.
TEST_F(MenuSceneTest, CashModeIsStoredWhenItsVideoPaysNotWhenItIsAskedFor) {
    // A test engine is offline unless told otherwise, and this test needs the video to be asked
    // for.
    InternetReachability::OverrideForTests(true);
    Tap("btnAccept");
    PlayerPrefsHandler::SetLevelsCompleted(8);
    menu->ApplyModeLocks();
    Tap("btnPlay");
    // Any mode other than survival's 1 would do: it lets the checks tell an untouched value from
    // one the reward has written.
    PlayerPrefsHandler::SetSelectedMode(2);
    ASSERT_NE(ShowAdsController::Instance(), nullptr);
    ShowAdsController::Instance()->showRewardedAdsFlag = true;
    Tap("btnCashMode");
    // The pending id links a finished video to what it pays for; 50 is the one the cash mode
    // button must leave here.
    EXPECT_EQ(Data_Container::currentRewardedAdId, 50) << "the video was not asked for";
    RunFrames(5);
    EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), 2) << "no video was shown, so nothing is paid for";
    EXPECT_TRUE(Shown(menu->modePanel));

    // Reports a finished video by hand, as no ad is shown in a test. Only from here on may the
    // stored mode change.
    ApplovinAdsController::Instance()->RewardEarned();
    RunFrames(1);
    EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), 1);
    EXPECT_FALSE(Shown(menu->modePanel));
    EXPECT_TRUE(Shown(menu->vehicleSelectionPanel));
    // This is a static, so a leftover id would carry over into the next test.
    Data_Container::currentRewardedAdId = 0;
}

// With the UI laid out, as on screen: the row must keep the furthest unlocked level in view while
// the cards pop in (the scroll view pulls back any row it thinks has run past its ends).
TEST_F(MenuTest, LevelRowKeepsTheFurthestUnlockedLevelInView) {
    UiSystem ui;
    ui.SetScreenSize({1280, 720});
    // Added before any scene is loaded, so the menu is laid out from its first frame. The system
    // lives on this function's stack and has to be removed again at the end, or the engine would
    // keep a pointer to a dead object.
    E().AddSystem(&ui);
    content::RegisterAll(E());
    // 21 is what winning the last level stores: everything open, the last card in view.
    for (int unlocked : {1, 4, 11, 20, 21}) {
        SCOPED_TRACE("unlocked " + std::to_string(unlocked));
        // Stored before the load, since the menu is built from it. That is why this test starts
        // from MenuTest, whose set-up leaves loading the scene to the test.
        PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(unlocked);
        E().Scenes().LoadScene("MainMenu");
        RunFrames(2);
        auto* levels = W().FindObjectOfType<LevelSelection>(true);
        ASSERT_NE(levels, nullptr);
        levels->gameObject()->SetActive(true);
        // Ninety frames let the cards finish popping in; measured earlier, their rectangles would
        // still be changing.
        RunFrames(90);
        // The row's parent is the window it scrolls in, so this is the visible area and not the
        // full length of the row.
        const Rect view = levels->content->gameObject()->Parent()->GetComponent<RectTransform>()->ScreenRect();
        // Turns a count into an index and stops at the last card: 1 gives 0, 20 gives 19, and 21
        // is cut to 20 and gives 19 too.
        const int furthest = std::min(unlocked, int(levels->levelButtons.size())) - 1;
        const Rect card = levels->levelButtons[size_t(furthest)]->rectTransform()->ScreenRect();
        // Only x is compared, as the row moves sideways. Half a pixel of slack absorbs rounding in
        // the layout.
        EXPECT_GE(card.min.x, view.min.x - 0.5f);
        EXPECT_LE(card.max.x, view.max.x + 0.5f);
        for (size_t k = 0; k < levels->levelButtons.size(); ++k)
            EXPECT_EQ(levels->levelButtons[k]->Interactable(), int(k) < unlocked) << "level " << k;
    }
    E().RemoveSystem(&ui);
}

// The main menu: first-start keys, the policy dialog, mode locks, panel switching and links.
#include "menu_fixture.h"

#include "../ads/ad_doubles.h"

#include "engine/core/log.h"
#include "game/menus/level_selection.h"
#include "game/menus/menu_links.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"

using namespace engine;
using menu_testing::MenuTest;
using pkg::vehicle::MobileControlType;
using pkg::vehicle::VehicleSettings;

// The steering wheel and the 0.3 volume are planted before the menu exists, so the TouchButtons
// and 1.0 checks below can pass only if the menu's first start wrote those values.
TEST_F(MenuTest, FreshInstallWritesTheFirstStartKeysAndShowsThePolicy) {
    VehicleSettings::SetMobileControl(MobileControlType::SteeringWheel);
    AudioListener::SetVolume(0.3f);
    MakeMenu();
    RunFrames(1);
    // The -1 fallback makes a missing key fail the check instead of passing as a lucky default.
    EXPECT_EQ(Prefs::GetInt("Controls", -1), 0);
    EXPECT_EQ(VehicleSettings::MobileControl(), MobileControlType::TouchButtons);
    EXPECT_TRUE(Prefs::HasKey("Sound"));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Sound", -1.f), 1.f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
    EXPECT_TRUE(menu->policyPanel->ActiveSelf());
    // Showing the dialog must store nothing, or a player who leaves without answering would not be
    // asked again.
    EXPECT_FALSE(Prefs::HasKey("PrivacyPolicy"));
    EXPECT_TRUE(menu->envObj->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    // Survival is not in this list because MakeMenu closes that button itself, so its state here
    // would prove nothing about the menu.
    for (Button* b : {menu->flagModeBtn.Get(), menu->freeModeBtn.Get(), menu->cashModeBtn.Get()})
        EXPECT_FALSE(b->Interactable()) << b->gameObject()->Name();
}

TEST_F(MenuTest, PolicyStaysUntilAcceptedAndLaterStartsKeepTheSettings) {
    MakeMenu();
    RunFrames(1);
    ASSERT_TRUE(menu->policyPanel->ActiveSelf());

    // Not accepted: the next start asks again.
    Restart();
    MakeMenu();
    RunFrames(1);
    EXPECT_TRUE(menu->policyPanel->ActiveSelf());
    menu->AcceptPolicy();
    EXPECT_FALSE(menu->policyPanel->ActiveSelf());
    EXPECT_EQ(Prefs::GetInt("PrivacyPolicy", 0), 1);

    // The settings changed the volume and the controls; a new start must not reset them.
    Prefs::SetFloat("Sound", 0.25f);
    Prefs::SetInt("Controls", 2);
    Restart();
    // Set by hand after the restart and at odds with what a first start would choose. Because a
    // Controls key is already stored, the menu must leave both alone; running the first-start
    // branch again would give TouchButtons and 0.
    VehicleSettings::SetMobileControl(MobileControlType::SteeringWheel);
    MakeMenu();
    RunFrames(1);
    EXPECT_FALSE(menu->policyPanel->ActiveSelf());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Sound", -1.f), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
    EXPECT_EQ(Prefs::GetInt("Controls", -1), 2);
    EXPECT_EQ(VehicleSettings::MobileControl(), MobileControlType::SteeringWheel);
}

// Quit only opens the confirm panel and QuitNo closes it with no quit requested. Declining the
// policy requests the quit at once and stores no key, so the question stays open for the next
// start.
TEST_F(MenuTest, DecliningThePolicyOrQuittingEndsTheApp) {
    MakeMenu();
    RunFrames(1);
    menu->Quit();
    EXPECT_TRUE(menu->quitPanel->ActiveSelf());
    menu->QuitNo();
    EXPECT_FALSE(menu->quitPanel->ActiveSelf());
    EXPECT_FALSE(E().App().QuitRequested());
    menu->DeclinePolicy();
    EXPECT_TRUE(E().App().QuitRequested());
    EXPECT_FALSE(Prefs::HasKey("PrivacyPolicy"));
}

TEST_F(MenuTest, ModeLocksFollowTheCompletedLevels) {
    struct Case {
        int completed;
        bool survival, flag, free, cash;
    };
    // The counts sit on both sides of each threshold: 2 and 3 for survival and flag, 5 and 6 for
    // free, 7 and 8 for cash. The row with 20 shows that the modes stay open above the last one.
    const Case cases[] = {
        {0, false, false, false, false}, {2, false, false, false, false}, {3, true, true, false, false},
        {5, true, true, false, false},   {6, true, true, true, false},    {7, true, true, true, false},
        {8, true, true, true, true},     {20, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("completed " + std::to_string(c.completed));
        PlayerPrefsHandler::SetLevelsCompleted(c.completed);
        MakeMenu(/*survivalOpenInScene=*/false);
        RunFrames(1);
        const struct {
            const char* name;
            Button* button;
            GameObject* lock;
            bool open;
        } modes[] = {{"survival", menu->survivalModeBtn.Get(), menu->survivalModeBtnContainerToDisable.Get(), c.survival},
                     {"flag", menu->flagModeBtn.Get(), menu->flagModeBtnContainerToDisable.Get(), c.flag},
                     {"free", menu->freeModeBtn.Get(), menu->freeModeBtnContainerToDisable.Get(), c.free},
                     {"cash", menu->cashModeBtn.Get(), menu->cashModeBtnContainerToDisable.Get(), c.cash}};
        for (const auto& m : modes) {
            EXPECT_EQ(m.button->Interactable(), m.open) << m.name;
            EXPECT_EQ(m.lock->ActiveSelf(), !m.open) << m.name;
        }
        // This container goes with an open cash mode, the opposite of the lock: inactive at 7
        // completed levels, active at 8.
        EXPECT_EQ(menu->cashModeBtnContainerToWatchAd->ActiveSelf(), c.cash);
        // Only the MainMenu object goes. The panels and buttons are separate root objects and stay
        // behind, which does no harm here because the checks use the new menu's own pointers and
        // never search by name.
        Destroy(menu->gameObject());
        RunFrames(1);
    }
}

// Below the threshold the menu does not touch the survival button, whereas it closes flag, free
// and cash itself. A scene that has survival open therefore keeps it open.
TEST_F(MenuTest, BelowThreeLevelsTheSurvivalButtonKeepsTheScenesState) {
    MakeMenu(/*survivalOpenInScene=*/true);
    RunFrames(1);
    EXPECT_TRUE(menu->survivalModeBtn->Interactable());
    EXPECT_FALSE(menu->survivalModeBtnContainerToDisable->ActiveSelf());
}

// Each case starts on the main panel and runs the whole path, so its click count includes the
// steps before the one it is named for. SelectMode 0 expects 2, one from Play and one of its own;
// SelectMode 2 expects 1, from Play alone.
TEST_F(MenuTest, PanelOperationsSwitchPanelsAndClickWhereTheyShould) {
    struct Case {
        const char* name;
        void (*op)(MainMenu&);
        const char* shown;   // panel active afterwards (null: none checked)
        const char* hidden;  // panel inactive afterwards
        int clicks;
        int storedMode;      // -1: not checked
    };
    const Case cases[] = {
        {"Play", [](MainMenu& m) { m.Play(); }, "Mode", "Main", 1, -1},
        {"BackFromModeSelection", [](MainMenu& m) { m.Play(); m.BackFromModeSelection(); }, "Main", "Mode", 2, -1},
        {"SelectMode 0", [](MainMenu& m) { m.Play(); m.SelectMode(0); }, "Vehicles", "Mode", 2, 0},
        {"SelectMode 1", [](MainMenu& m) { m.Play(); m.SelectMode(1); }, "Vehicles", "Mode", 2, 1},
        {"SelectMode 2 has no click", [](MainMenu& m) { m.Play(); m.SelectMode(2); }, "FlagOptions", "Mode", 1, 2},
        {"SelectMode 3 only stores", [](MainMenu& m) { m.Play(); m.SelectMode(3); }, "Mode", "Vehicles", 1, 3},
        {"OpenBikesPanel", [](MainMenu& m) { m.Play(); m.OpenBikesPanel(); }, "Vehicles", "Mode", 2, -1},
        {"CashModeRewardedAdCallBack", [](MainMenu& m) { m.Play(); m.CashModeRewardedAdCallBack(); }, "Vehicles", "Mode", 2, 1},
        {"OpenSettings", [](MainMenu& m) { m.OpenSettings(); }, "Settings", nullptr, 1, -1},
        {"CloseSettings", [](MainMenu& m) { m.OpenSettings(); m.CloseSettings(); }, nullptr, "Settings", 2, -1},
        {"OpenInventory", [](MainMenu& m) { m.OpenInventory(); }, "Inventory", nullptr, 1, -1},
        {"OpenDailyReward is silent", [](MainMenu& m) { m.OpenDailyReward(); }, "Daily", nullptr, 0, -1},
        {"Quit is silent", [](MainMenu& m) { m.Quit(); }, "Quit", nullptr, 0, -1},
        {"OpenSurvivalMode does nothing", [](MainMenu& m) { m.OpenSurvivalMode(); }, "Main", "Mode", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case stored. Without it, a mode left over from an earlier row
        // could satisfy the storedMode check of a later one.
        Prefs::SetInt("SelectedMode", -1);
        MakeMenu();
        RunFrames(1);
        clicks = 0;
        c.op(*menu);
        // The hidden check below relies on Find passing over inactive objects: MakeMenu has
        // created every panel, so null means switched off.
        auto find = [](const char* n) { return TheWorld().Find(n); };
        if (c.shown) {
            ASSERT_NE(find(c.shown), nullptr);
            EXPECT_TRUE(find(c.shown)->ActiveSelf());
        }
        if (c.hidden) {
            EXPECT_EQ(find(c.hidden), nullptr) << "still active";
        }
        EXPECT_EQ(clicks, c.clicks);
        if (c.storedMode >= 0) {
            EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), c.storedMode);
        }
        // Back to an empty scene for the next case.
        E().Scenes().Register("Empty", [](SceneBuilder&) {});
        // The checks look panels up by name, so the previous case's "Main" or "Mode" must be gone
        // before MakeMenu creates new ones.
        E().Scenes().LoadScene("Empty");
        RunFrames(1);
    }
}

TEST_F(MenuTest, LinksGoThroughTheOpenLinkServiceAndClick) {
    E().App().SetPackageIdentifier("com.example.trucks");
    MakeMenu();
    RunFrames(1);
    menu->RateUs();
    menu->MoreGame();
    menu->OpenPrivacyPolicy();
    const std::vector<std::string> want{"market://details?id=com.example.trucks", menu_links::kMoreGamesUrl,
                                        menu_links::kPrivacyPolicyUrl};
    // The launcher records links in call order, so this compares the order as well as the
    // addresses.
    EXPECT_EQ(opened, want);
    EXPECT_EQ(clicks, 3);
    for (const std::string& url : opened) EXPECT_TRUE(AppServices::IsOpenableUrl(url)) << url;
}

TEST_F(MenuTest, TheWalletFindsTheMenuForTheCashModeReward) {
    GameObject::Create("Wallet")->AddComponent<Data_Container>();
    MakeMenu();
    RunFrames(1);
    // The wallet is never handed a menu and has to find it when the reward arrives. Play comes
    // first so that the mode panel is open and the switch to the vehicles can be seen.
    menu->Play();
    Data_Container::currentRewardedAdId = 50;
    Data_Container::Instance()->RewardedAdWatched();
    EXPECT_FALSE(menu->modePanel->ActiveSelf());
    EXPECT_TRUE(menu->vehicleSelectionPanel->ActiveSelf()) << "never left on an empty screen";
    // The id is static and does not go away with the wallet object.
    Data_Container::currentRewardedAdId = 0;
}

// The cash-mode button asks for its video with internet (the gate, when there is one, decides);
// asking stores no mode, the paid reward does.
TEST_F(MenuTest, TheCashModeButtonAsksForItsVideo) {
    using Kind = ApplovinAdsController::AdKind;
    ads_testing::AdNetworks ads;
    ads.Build();
    ads.gate->showRewardedAdsFlag = true;
    RunFrames(1);
    struct Case {
        const char* name;
        bool online, gate;
        int idAfter;  // 7 is what was there before
        bool asked;
    };
    const Case cases[] = {
        {"online", true, true, RewardIds::kCashMode, true},
        {"offline", false, true, 7, false},
        {"no ad gate", true, false, RewardIds::kCashMode, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gate is destroyed for good and not rebuilt, so a row without it must come after the
        // rows that need it.
        if (!c.gate && ads.gate) {
            engine::Destroy(ads.gate->gameObject());
            ads.gate = nullptr;
            RunFrames(1);
        }
        InternetReachability::OverrideForTests(c.online);
        // The cash-mode reward stores mode 1, so starting from 0 would expose a request that
        // stored the mode too early.
        PlayerPrefsHandler::SetSelectedMode(0);
        Data_Container::currentRewardedAdId = 7;
        // The adapter's count runs on across the cases, so each one compares with the count taken
        // just before its own request.
        const int asked = ads.adapter->Asked(Kind::Rewarded);
        MainMenu::WatchVideoForCashMode();
        EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), 0);
        EXPECT_EQ(Data_Container::currentRewardedAdId, c.idAfter);
        EXPECT_EQ(ads.adapter->Asked(Kind::Rewarded) > asked, c.asked);
        RunFor(31.f);  // past the rewarded spacing
    }
    ads_testing::AdNetworks::ResetClassState();
}

TEST_F(MenuTest, SevenDayPrizes) {
    GameObject::Create("Wallet")->AddComponent<Data_Container>();
    MakeMenu();
    // MakeMenu gives the menu no pointer to this lock. It is the coins button's first child, and
    // the menu has to reach it through the hierarchy.
    GameObject* coinsLock = menu->coinsMode->transform().GetChild(0)->gameObject();
    RunFrames(1);
    struct Case {
        int day, coins;
    };
    // Days 2, 4 and 6 leave the balance as it was, and 8 and 0 lie outside the week. Each day is
    // measured as a difference, so day 5 expects 20000 whatever days 1 and 3 have already added.
    for (const Case c : {Case{1, 1000}, Case{2, 0}, Case{3, 5000}, Case{4, 0}, Case{5, 20000}, Case{6, 0}, Case{7, 50000},
                         Case{8, 0}, Case{0, 0}}) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        const int before = Data_Container::Instance()->Coins();
        menu->OnClaimPrizeDailyRewards(c.day);
        EXPECT_EQ(Data_Container::Instance()->Coins() - before, c.coins);
    }
    EXPECT_EQ(Prefs::GetInt("Vehicle6", 0), 1);
    EXPECT_EQ(Prefs::GetInt("CoinsMode", 0), 1);
    EXPECT_TRUE(menu->coinsMode->Interactable());
    EXPECT_FALSE(coinsLock->ActiveSelf());
    // Vehicles 0 to 9 must all be stored as unlocked; the check after the loop makes sure the
    // unlocking stops there.
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(Prefs::GetInt("Vehicle" + std::to_string(i), 0), 1) << i;
    EXPECT_FALSE(Prefs::HasKey("Vehicle10"));
    EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv(), 20);
}

// The meta-game's screens as the menu scene builds them from data/: reached from the main panel by
// button names, the calendar's claims paying through the wallet (coins and trucks), the supply
// drops reaching the start-up service, the stores wired to the wallet.
#include "game/menus/menu_fixture.h"

#include "content/content.h"
#include "content/data/content_db.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/menus/achievements_manager.h"
#include "game/menus/advance_features_manager.h"
#include "game/menus/coin_store.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "game/menus/watch_video_store.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/progress/reward_ids.h"
#include "packages/rewards/daily_rewards.h"
#include "packages/rewards/timed_rewards.h"

#include <algorithm>
#include <ctime>
#include <map>

using namespace engine;
using menu_testing::MenuTest;

namespace {

// Starts each test on the main panel with the policy already accepted and with a calendar whose
// time the test sets itself. Moving the clock is a matter of assigning to now; the calendar picks
// it up the next time it asks.
class MetaGameScreensTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Stored before the load, so the policy dialog does not open and the main panel can be
        // tapped straight away.
        Prefs::SetInt(MainMenu::privacyPolicyKey, 1);
        content::RegisterAll(E());
        ASSERT_TRUE(E().Scenes().LoadScene("MainMenu"));
        RunFrames(2);
        menu = MainMenu::Instance();
        ASSERT_NE(menu, nullptr);
        calendar = FindObjectOfType<pkg::rewards::DailyRewards>(true);
        ASSERT_NE(calendar, nullptr);
        // The lambda reads the member on each call instead of copying it. It is put in after the
        // scene has already run two frames on the calendar's own clock, so a test has to call
        // Refresh() or Claim() for the new time to count.
        calendar->clock = [this] { return now; };
    }
    void Tap(const std::string& name) {
        GameObject* g = TheWorld().Find(name);
        ASSERT_NE(g, nullptr) << name << " is not on screen";
        Button* b = g->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->IsInteractable()) << name;
        b->Click();
        RunFrames(1);
    }
    // Gives local noon of the given day in May, as tm_mon counts from zero. Noon is far from
    // midnight, so an hour's shift cannot change the day, and -1 leaves daylight saving for mktime
    // to work out.
    static long long Noon(int day) {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 4;
        t.tm_mday = day;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        return static_cast<long long>(std::mktime(&t));
    }
    // Reads the stored balance, so a payment that was only shown and not saved does not count.
    int Coins() { return Prefs::GetInt(Data_Container::coinsKey, 0); }

    pkg::rewards::DailyRewards* calendar = nullptr;
    long long now = Noon(4);
};

TEST_F(MetaGameScreensTest, EachCalendarDayPaysItsCoinsAndTrucks) {
    const auto& days = content::Db().rewards.days;
    // The cases go up to day 6, which reads entry 5 of this list.
    ASSERT_GE(days.size(), 6u);
    Tap("btnDailyReward");
    ASSERT_TRUE(menu->dailyRewardPanel->ActiveInHierarchy());
    const struct {
        int day;
        std::vector<int> trucks;
    } cases[] = {{1, {}}, {2, {}}, {3, {8}}, {4, {}}, {5, {}}, {6, {19, 25}}};
    // A running total, so a day that pays twice or not at all throws off its own check and the
    // ones after it. It starts from an empty wallet.
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // Day 1 falls on Noon(4) and day 6 on Noon(9): consecutive days with none missed.
        now = Noon(3 + c.day);
        // Unlocks the claim button for the new day; without it Tap would find the button still
        // locked from the day before.
        calendar->Refresh();
        Tap("btnClaimDaily");
        RunFrames(1);
        expected += days[static_cast<size_t>(c.day - 1)].amount;
        EXPECT_EQ(Coins(), expected);
        for (int t : c.trucks) EXPECT_EQ(Prefs::GetInt(Data_Container::VehicleKey(t)), 1) << t;
        EXPECT_TRUE(calendar->rewardPanel->ActiveInHierarchy()) << "the calendar's reward panel";
        Tap("btnCollect");
        EXPECT_FALSE(calendar->claimButton->IsInteractable()) << "one claim a day";
    }
    // Truck 9 is still missing at this point, which is what makes the check of trucks 0 to 9 below
    // prove that the prize handed something over. Truck 8 is already owned from day 3.
    EXPECT_EQ(Prefs::GetInt(Data_Container::VehicleKey(9), 0), 0);
    // The calendar's refreshes keep the cards' thousands separators.
    EXPECT_EQ(calendar->dayViews[5].amount->text(), "8,000");
    EXPECT_EQ(calendar->rewardText->text(), "DAY 6\n+8,000 COINS + 2 TRUCKS");
    // The seven-day prizes opened with the days claimed; the sixth gives trucks 0 to 9.
    Tap("btnPrize6");
    for (int t = 0; t <= 9; ++t) EXPECT_EQ(Prefs::GetInt(Data_Container::VehicleKey(t)), 1) << t;
    // Looked up by hand, as Tap would fail on a locked button, and being locked is the expected
    // state here.
    GameObject* seventh = TheWorld().Find("btnPrize7");
    ASSERT_NE(seventh, nullptr);
    EXPECT_FALSE(seventh->GetComponent<Button>()->IsInteractable()) << "six days claimed so far";
}

TEST_F(MetaGameScreensTest, SupplyDropsReachTheStartUpServiceAndPayTheirPrizes) {
    auto* timed = FindObjectOfType<pkg::rewards::TimedRewards>(true);
    ASSERT_NE(timed, nullptr);
    // Compared as pointers: the service must hold the very objects of this scene, not merely some
    // timed and daily rewards.
    ASSERT_EQ(AdvanceFeaturesManager::Instance()->timedRewards.Get(), timed);
    ASSERT_EQ(AdvanceFeaturesManager::Instance()->dailyRewards.Get(), calendar);
    const auto& drops = content::Db().rewards.timed;
    // The list of expected texts below has three entries and is read with the same index.
    ASSERT_EQ(drops.size(), 3u);
    // What each prize adds to: the wallet or a consumable's stored count.
    const std::map<std::string, std::string> keyOf = {{"coins", Data_Container::coinsKey},
                                                      {"health", PlayerPrefsHandler::healthCount},
                                                      {"missiles", PlayerPrefsHandler::missileCount},
                                                      {"bullets", PlayerPrefsHandler::bulletCount},
                                                      {"nitro", PlayerPrefsHandler::nosCountString}};
    const char* shown[] = {"SUPPLY DROP\n+50 BULLETS", "AIR DROP\n+2 HEALTH KITS", "WAR CHEST\n+3,000 COINS"};
    for (size_t i = 0; i < drops.size(); ++i) {
        SCOPED_TRACE(drops[i].name);
        // A prize name without an entry in the map makes at() throw, so a new kind of prize in the
        // data fails here until its key is added.
        const std::string key = keyOf.at(drops[i].prize);
        // Read afresh for each drop, so starting supplies and earlier drops do not matter to the
        // sum.
        const int before = Prefs::GetInt(key, 0);
        Tap("btnClaimTimed" + std::to_string(i));
        RunFrames(2);
        // The message contains the drop's index, so exactly one line per index means the service
        // heard of each claim once.
        EXPECT_EQ(m_log.Count("Claimed Time Reward With Index : " + std::to_string(i), LogLevel::Error), 1);
        EXPECT_EQ(Prefs::GetInt(key, 0), before + drops[i].amount) << "the drop's prize, once";
        EXPECT_TRUE(timed->rewardPanel->ActiveInHierarchy());
        EXPECT_EQ(timed->rewardText->text(), shown[i]);
        EXPECT_FALSE(TheWorld().Find("btnClaimTimed" + std::to_string(i))->GetComponent<Button>()->IsInteractable());
        Tap("btnCollectDrop");
        EXPECT_FALSE(timed->rewardPanel->ActiveInHierarchy());
    }
}

TEST_F(MetaGameScreensTest, StoresAndAchievementsOpenFromTheMainPanel) {
    Tap("btnStore");
    auto* store = FindObjectOfType<::Store>(true);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->storePanel->ActiveInHierarchy());
    // Gives the store a frame to write its texts before they are read.
    RunFrames(1);
    // The seconds are not padded, so five minutes reads "5 : 0".
    EXPECT_EQ(store->specialOfferTime->text(), "5 : 0");
    EXPECT_EQ(store->reward4Text->text(), "0 / 12");
    Tap("btnMoreFreeCoins");
    WatchVideoStore* videos = WatchVideoStore::Instance();
    ASSERT_NE(videos, nullptr);
    EXPECT_TRUE(videos->storeInnerPanel->ActiveInHierarchy());
    // The test engine is offline: the offer's button says so and asks for nothing.
    Tap("btnWatchVideo0");
    EXPECT_TRUE(videos->erroPanel->ActiveInHierarchy());
    // A store video paid by the network reaches the offer the button last asked for.
    Data_Container::currentRewardedAdId = RewardIds::kWatchVideoStore;
    Data_Container::Instance()->RewardedAdWatched();
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 1);
    EXPECT_EQ(videos->watchedVideosCountText[0]->text(), "1");
    // Both windows are closed before the next tap, which needs the main panel's achievements
    // button.
    videos->BackButtonClick();
    store->CloseStore();
    RunFrames(1);

    Tap("btnAchievements");
    AchievementsManager* a = FindObjectOfType<AchievementsManager>(true);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->achievementPanel->ActiveInHierarchy());
    EXPECT_FALSE(menu->mainPanel->ActiveInHierarchy());
    EXPECT_EQ(a->rows.size(), 6u);
}

// Every meta-game and menu event in turn: only buying truck 4 (2), more than 3 levels (4) and
// more than 13 levels (6) earn an achievement, and a claimed one is never written again.
TEST_F(MetaGameScreensTest, OnlyTheirOwnEventsEarnAchievements) {
    const struct {
        const char* what;
        std::vector<int> claimed;
        std::vector<int> earned;
    } cases[] = {
        {"none claimed", {}, {2, 4, 6}},
        {"2 and 6 claimed", {2, 6}, {4}},
        {"all claimed", {1, 2, 3, 4, 5, 6}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Also wipes the policy flag set in SetUp, so it is written again before the load. The
        // claimed marks go in before the load too, so the scene starts with them.
        Prefs::DeleteAll();
        Prefs::SetInt(MainMenu::privacyPolicyKey, 1);
        for (int n : c.claimed) Prefs::SetInt(AchievementsManager::ClaimedKey(n), 1);
        ASSERT_TRUE(E().Scenes().LoadScene("MainMenu"));
        RunFrames(2);
        // The load replaced the scene that SetUp had looked at, so the menu and the calendar are
        // fetched again and the new calendar gets the test's clock.
        menu = MainMenu::Instance();
        calendar = FindObjectOfType<pkg::rewards::DailyRewards>(true);
        ASSERT_NE(calendar, nullptr);
        calendar->clock = [this] { return now; };

        // The showroom: every truck bought with coins, in order.
        auto* showroom = FindObjectOfType<VehicleSelection>(true);
        ASSERT_NE(showroom, nullptr);
        // Starts at 1, so truck 0 is not bought.
        for (int t = 1; t < showroom->VehicleCount(); ++t) {
            Prefs::SetInt(Data_Container::coinsKey, 10'000'000);  // the showroom spends the stored balance
            showroom->SelectMonsterTruck(t);
            showroom->BuyVehicle();
        }
        // A week of calendar days, the seven-day prizes (day 7 unlocks every level), every drop.
        for (int d = 1; d <= 7; ++d) {
            now = Noon(3 + d);
            // Claims directly instead of through the buttons, so no reward panel has to be closed
            // between days. The prize for day d is asked for only after d days have been claimed.
            calendar->Claim();
            RunFrames(1);
            menu->OnClaimPrizeDailyRewards(d);
        }
        auto* timed = FindObjectOfType<pkg::rewards::TimedRewards>(true);
        ASSERT_NE(timed, nullptr);
        for (int i = 0; i < static_cast<int>(timed->rewards.size()); ++i) timed->Claim(i);
        RunFrames(1);
        // The level selection, from one level up to all twenty.
        auto* levels = FindObjectOfType<LevelSelection>(true);
        ASSERT_NE(levels, nullptr);
        // Goes up one level at a time and checks after each, so an achievement given at a wrong
        // count shows up as well.
        for (int unlocked = 1; unlocked <= 20; ++unlocked) {
            PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(unlocked);
            levels->CheckUnlockLevels();
        }
        for (int n = 1; n <= AchievementsManager::kCount; ++n) {
            // Tests that the key exists, not its value. With 2 and 6 claimed, only 4 may have one:
            // 2 and 6 must not be offered again, and no event here earns 1, 3 or 5.
            const bool earned = std::count(c.earned.begin(), c.earned.end(), n) > 0;
            EXPECT_EQ(Prefs::HasKey(AchievementsManager::AvailableKey(n)), earned) << n;
        }
    }
}

}  // namespace

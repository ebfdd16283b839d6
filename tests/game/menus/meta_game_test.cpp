// The meta-game's screens without their look: the watch-video store's offers, the coin store's
// tiers and countdown, the balance displays, the achievements and the seven-day prizes.
#include "engine/ui/number_text.h"
#include "game/menus/menu_fixture.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/menus/achievements_manager.h"
#include "game/menus/coin_displays.h"
#include "game/menus/coin_store.h"
#include "game/menus/daily_prizes.h"
#include "game/menus/supply_drops.h"
#include "game/menus/watch_video_store.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/progress/reward_ids.h"
#include "packages/rewards/daily_rewards.h"

using namespace engine;
using menu_testing::MenuTest;

namespace {

Text* MakeText(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Text>();
}

class MetaGameTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        wallet = GameObject::Create("Wallet")->AddComponent<Data_Container>();
        wallet->onCoinsUpdate.AddListener([this] { ++updates; });
    }
    // The ad network reports a rewarded video for `id`, as it would after a request.
    void VideoPaid(int id) {
        Data_Container::currentRewardedAdId = id;
        wallet->RewardedAdWatched();
    }
    // Both lists are indexed by offer and must have the same length; `needed` decides how many
    // text rows are created. All fields are filled in before the frame that starts the store.
    WatchVideoStore* MakeVideoStore(std::vector<int> needed, std::vector<int> coins) {
        GameObject* root = GameObject::Create("WatchVideoStore");
        auto* s = root->AddComponent<WatchVideoStore>();
        s->numberOfvideo = needed;
        s->watchVideoReward = coins;
        for (size_t i = 0; i < needed.size(); ++i) {
            s->watchedVideosCountText.push_back(MakeText("Count" + std::to_string(i), root));
            s->TotalWatchVideoText.push_back(MakeText("Total" + std::to_string(i), root));
            s->rewardTextWatchVideo.push_back(MakeText("Reward" + std::to_string(i), root));
        }
        s->storeInnerPanel = Panel("Inner");
        s->erroPanel = Panel("NoInternet");
        RunFrames(1);
        return s;
    }
    Data_Container* wallet = nullptr;
    int updates = 0;
};

TEST_F(MetaGameTest, WatchVideoOffersCountPayAndStartAgain) {
    // Stored before the store exists, so that its start has a count to show. Offer 1 needs a
    // single video, so 4 is also a leftover above its target, which matters further down.
    Prefs::SetInt("GetWatchVideo1", 4);
    WatchVideoStore* s = MakeVideoStore({3, 1}, {1500, 200});
    EXPECT_EQ(s->TotalWatchVideoText[0]->text(), "3");
    EXPECT_EQ(s->rewardTextWatchVideo[0]->text(), "1,500 Coins");
    EXPECT_EQ(s->watchedVideosCountText[1]->text(), "4") << "the stored count is shown at start";
    EXPECT_EQ(wallet->watchVideoStore.Get(), s) << "registered for the id-0 rewards";

    const struct {
        int coins;
        const char* shown;
    } steps[] = {{0, "1"}, {0, "2"}, {1500, "0"}, {1500, "1"}};
    // Offer 0 needs three videos: the first two only count, the third pays 1,500 and puts the
    // count back to 0, and the fourth begins a new round at 1.
    for (const auto& st : steps) {
        VideoPaid(RewardIds::kWatchVideoStore);
        EXPECT_EQ(wallet->Coins(), st.coins);
        EXPECT_EQ(s->watchedVideosCountText[0]->text(), st.shown);
    }
    EXPECT_EQ(updates, 1) << "one payout, one change event";
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 1);

    // An offer needing one video pays on each and always shows 0.
    for (int k = 1; k <= 2; ++k) {
        // Called directly because the id-0 reward above went to offer 0. The first pass starts
        // from the stored 4, already past the target of 1, and must still pay 200 once and return
        // to 0, giving 1700 and then 1900.
        s->WatchVideoSuccess(1);
        EXPECT_EQ(wallet->Coins(), 1500 + 200 * k);
        EXPECT_EQ(s->watchedVideosCountText[1]->text(), "0");
    }
    // Other ids never reach the store.
    VideoPaid(RewardIds::kNoRewardVideo);
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 1);
}

TEST_F(MetaGameTest, WatchVideoStoreCountsOnlyWhileItsObjectIsActive) {
    WatchVideoStore* s = MakeVideoStore({3}, {900});
    s->OpenWatchVideoStore();
    EXPECT_TRUE(s->storeInnerPanel->ActiveSelf());
    s->BackButtonClick();
    VideoPaid(RewardIds::kWatchVideoStore);
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 1) << "closing only the inner panel keeps counting";
    s->gameObject()->SetActive(false);
    VideoPaid(RewardIds::kWatchVideoStore);
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 1) << "an inactive store counts nothing";
    // Switched on again before it is destroyed, so that the last check tests the destruction and
    // not the inactive state already covered.
    s->gameObject()->SetActive(true);
    Destroy(s->gameObject());
    RunFrames(1);
    VideoPaid(RewardIds::kWatchVideoStore);
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 1) << "a destroyed store counts nothing";
}

TEST_F(MetaGameTest, NoInternetShowsTheErrorAndAsksForNothing) {
    WatchVideoStore* s = MakeVideoStore({3}, {900});
    E().App().SetOffline(true);
    // A marker value: a request would replace it with the id of its own reward, so finding it
    // unchanged shows that none was made.
    Data_Container::currentRewardedAdId = RewardIds::kFreeCoins;
    s->WatchVideoBtnClicked(0);
    EXPECT_TRUE(s->erroPanel->ActiveSelf());
    EXPECT_EQ(Data_Container::currentRewardedAdId, RewardIds::kFreeCoins) << "no request was made";
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 0);
}

class CoinStoreTest : public MetaGameTest {
protected:
    void SetUp() override {
        MetaGameTest::SetUp();
        GameObject* panel = Panel("StorePanel");
        // The leading :: picks the global Store although `using namespace engine` is in force. The
        // component sits on a panel that is still inactive and is activated only once every text
        // is assigned.
        store = panel->AddComponent<::Store>();
        store->storePanel = panel;
        store->coinsText = MakeText("Coins", panel);
        store->reward1Text = MakeText("R1", panel);
        store->reward2Text = MakeText("R2", panel);
        store->reward3Text = MakeText("R3", panel);
        store->reward4Text = MakeText("R4", panel);
        store->specialOfferTime = MakeText("Offer", panel);
        panel->SetActive(true);
        RunFrames(1);
    }
    ::Store* store = nullptr;
};

TEST_F(CoinStoreTest, EachTierPaysOnItsClaimAndShowsItsProgress) {
    EXPECT_EQ(store->reward1Text->text(), "0 / 1");
    EXPECT_EQ(store->reward2Text->text(), "0 / 5");
    EXPECT_EQ(store->reward3Text->text(), "0 / 8");
    EXPECT_EQ(store->reward4Text->text(), "0 / 12");
    const struct {
        int tier, claims, paidOnLast, coins;
        const char* key;
        const char* shownAfterLast;
        const char* shownBeforeLast;
    } cases[] = {
        {1, 3, 500, 1500, nullptr, "0 / 1", "0 / 1"},
        {2, 5, 4000, 4000, "Video2Count", "0 / 5", "4 / 5"},
        {3, 8, 10000, 10000, "Video3Count", "0 / 8", "7 / 8"},
        {4, 12, 15000, 15000, "Video4Count", "0 / 12", "11 / 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        // Both the balance and the tier counters live in the stored keys, so this puts the wallet
        // back to 0 for each tier without creating a new one.
        Prefs::DeleteAll();
        Text* shown = c.tier == 1 ? store->reward1Text.Get() : c.tier == 2 ? store->reward2Text.Get()
                                                              : c.tier == 3 ? store->reward3Text.Get()
                                                                            : store->reward4Text.Get();
        // RewardUser takes no argument and pays whichever tier is set here.
        store->currentReward = c.tier;
        // Stops one claim short. Tier 2 makes four claims here and must show "4 / 5" with no
        // coins; the fifth, below, pays 4000 and shows "0 / 5". Tier 1 pays 500 on every claim, so
        // its three claims reach 1500.
        for (int k = 1; k < c.claims; ++k) store->RewardUser();
        if (c.tier > 1) {
            EXPECT_EQ(wallet->Coins(), 0) << "nothing before the last claim";
            EXPECT_EQ(shown->text(), c.shownBeforeLast);
        }
        store->RewardUser();
        EXPECT_EQ(wallet->Coins(), c.coins);
        EXPECT_EQ(shown->text(), c.shownAfterLast);
        EXPECT_EQ(store->coinsText->text(), engine::GroupedNumber(c.coins));
        if (c.key) {
            // The counter is written back as 0 and not removed; a missing key would read as -1.
            EXPECT_EQ(Prefs::GetInt(c.key, -1), 0);
        }
    }
    Prefs::DeleteAll();
    store->currentReward = 7;
    store->RewardUser();
    EXPECT_EQ(wallet->Coins(), 0) << "no such tier";
}

TEST_F(CoinStoreTest, ATierVideoPaysThroughTheWallet) {
    WatchVideoStore* videos = MakeVideoStore({3}, {900});
    // Tier videos and watch-video offers arrive under the same reward id, so the id cannot tell
    // them apart. Whoever asked last gets the reward, and here that is the coin store, even with a
    // video store present.
    store->WatchVideoForTier(2);
    EXPECT_EQ(Data_Container::currentRewardedAdId, RewardIds::kWatchVideoStore);
    // One request is enough for all five rewards: the claim on the id stays with the tier until
    // something else takes it.
    for (int k = 0; k < 5; ++k) wallet->RewardedAdWatched();
    EXPECT_EQ(wallet->Coins(), 4000);
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 0) << "the store's own video, not an offer's";
    // The offer's button takes the id-0 rewards back.
    E().App().SetOffline(false);
    videos->ShowRewardedAd(RewardIds::kWatchVideoStore);
    wallet->RewardedAdWatched();
    EXPECT_EQ(WatchVideoStore::GetWatchedVideo(0), 1);
    // Still 4000: this reward only raised offer 0 to 1 of 3, and the coin store received nothing.
    EXPECT_EQ(wallet->Coins(), 4000);
}

TEST_F(CoinStoreTest, TheOfferCountsDownFromFiveMinutesAndStops) {
    store->OpenStore();
    RunFrames(1);
    // The seconds are not padded, so a full minute shows as "5 : 0".
    EXPECT_EQ(store->specialOfferTime->text(), "5 : 0");
    RunFor(1.0f);
    EXPECT_EQ(store->specialOfferTime->text(), "4 : 59");
    // Runs well past the 299 seconds that remain, so the countdown has certainly ended. The text
    // must stay at the last value it showed, without reaching zero or going negative.
    RunFor(400.f, 0.25f);
    EXPECT_EQ(store->specialOfferTime->text(), "0 : 1") << "keeps the last value";
    store->CloseStore();
    EXPECT_FALSE(store->gameObject()->ActiveSelf());
    store->OpenStore();
    RunFrames(1);
    EXPECT_EQ(store->specialOfferTime->text(), "5 : 0") << "opening again starts over";
}

TEST_F(MetaGameTest, BalanceDisplaysFollowTheWallet) {
    auto* updater = GameObject::Create("Updater")->AddComponent<CoinsUpdater>();
    updater->coinsText = MakeText("UpdaterText", updater->gameObject());
    auto* bar = GameObject::Create("Bar")->AddComponent<UpdateCoinBar>();
    bar->coinsText = MakeText("BarText", bar->gameObject());
    RunFrames(1);
    // No frame runs between this and the check, so only the change event can have updated the
    // text.
    wallet->AddCoins(300);
    EXPECT_EQ(updater->coinsText->text(), "300") << "at once, on the change event";
    // A write that skips the wallet's event (the showroom's purchase): only the bar sees it,
    // within a second.
    Prefs::SetInt(Data_Container::coinsKey, 120);
    EXPECT_EQ(updater->coinsText->text(), "300");
    // Slightly longer than the bar's one-second refresh, so at least one refresh falls inside it.
    RunFor(1.1f);
    EXPECT_EQ(bar->coinsText->text(), "120");
    updater->gameObject()->SetActive(false);
    wallet->AddCoins(5);
    EXPECT_EQ(updater->coinsText->text(), "300") << "an inactive display has left the event";
    updater->gameObject()->SetActive(true);
    // The 120 written directly plus the 5 added while it was inactive: on activation the display
    // reads the stored balance and does not replay missed events.
    EXPECT_EQ(updater->coinsText->text(), "125") << "shown again on activation";
}

TEST_F(MetaGameTest, AchievementsAreMarkedOnlyWhileUnclaimed) {
    const struct {
        int n;
        bool claimed;
        int available;
    } cases[] = {{2, false, 1}, {2, true, -1}, {4, false, 1}, {4, true, -1}, {6, false, 1}, {6, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Prefs::DeleteAll();
        if (c.claimed) Prefs::SetInt(AchievementsManager::ClaimedKey(c.n), 1);
        AchievementsManager::Mark(c.n);
        // An unclaimed achievement is stored as available with 1. For a claimed one Mark must
        // write nothing, so the key stays missing and reads as -1.
        EXPECT_EQ(Prefs::GetInt("Achievement" + std::to_string(c.n) + "Available", -1), c.available);
    }
}

TEST_F(MetaGameTest, TheAchievementsPanelSwapsWithTheMainScreens) {
    auto* m = GameObject::Create("Achievements")->AddComponent<AchievementsManager>();
    m->achievementPanel = Panel("AchievementPanel");
    m->timeManagerPanel = Panel("Timed", true);
    m->mainMenuPanel = Panel("MainPanel", true);
    // Every earned mark starts active, so opening the panel has to switch off the marks of locked
    // rows as well as leave the earned one on.
    for (int k = 0; k < AchievementsManager::kCount; ++k)
        m->rows.push_back({Panel("Earned" + std::to_string(k), true), MakeText("State" + std::to_string(k))});
    Prefs::SetInt("Achievement4Available", 1);
    m->OpenAchievementsPanel();
    EXPECT_TRUE(m->achievementPanel->ActiveSelf());
    EXPECT_FALSE(m->timeManagerPanel->ActiveSelf());
    EXPECT_FALSE(m->mainMenuPanel->ActiveSelf());
    for (int k = 0; k < AchievementsManager::kCount; ++k) {
        // Achievement keys count from 1 and rows from 0, so achievement 4 is row 3.
        EXPECT_EQ(m->rows[k].earnedMark->ActiveSelf(), k == 3) << k;
        EXPECT_EQ(m->rows[k].stateText->text(), k == 3 ? "EARNED" : "LOCKED") << k;
    }
    m->CloseAchievementsPanel();
    EXPECT_FALSE(m->achievementPanel->ActiveSelf());
    EXPECT_TRUE(m->timeManagerPanel->ActiveSelf());
    EXPECT_TRUE(m->mainMenuPanel->ActiveSelf());
}

TEST_F(MetaGameTest, SevenDayPrizesOpenByDaysClaimedAndPayOnce) {
    MakeMenu();
    RunFrames(1);
    auto* cal = GameObject::Create("Calendar")->AddComponent<pkg::rewards::DailyRewards>();
    for (int k = 0; k < 6; ++k) cal->days.push_back({100, "COINS", "coins"});
    long long now = 1'800'000'000;
    // The clock reads `now` by reference, so the loop below moves the calendar on by changing the
    // variable; 86400 seconds make one day.
    cal->clock = [&now] { return now; };
    auto* prizes = GameObject::Create("Prizes")->AddComponent<DailyPrizes>();
    prizes->calendar = cal;
    prizes->menu = menu;
    RunFrames(1);
    EXPECT_FALSE(prizes->Claimable(1)) << "nothing claimed yet";
    EXPECT_FALSE(prizes->Claim(1));
    for (int d = 0; d < 3; ++d) {
        // Three days claimed in the calendar open prizes 1 to 3. Without the step of a day between
        // them, the claims would not count as separate days.
        ASSERT_TRUE(cal->Claim());
        RunFrames(1);  // its payout
        now += 86400;
    }
    const struct {
        int day;
        bool pays;
        // Day 1 pays 1000 and refuses a second claim. Day 3 adds 5000 although day 2 is still
        // waiting, so open prizes need no order. Day 4 is not open yet, day 2 pays a truck and no
        // coins, and day 8 does not exist.
        int coins;
    } cases[] = {{1, true, 1000}, {1, false, 1000}, {3, true, 6000}, {4, false, 6000}, {2, true, 6000}, {8, false, 6000}};
    // The calendar's own payouts went to no one here: only the prizes moved the balance.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(prizes->Claim(c.day), c.pays);
        EXPECT_EQ(wallet->Coins(), c.coins);
    }
    EXPECT_EQ(Prefs::GetInt("Vehicle6"), 1) << "day 2's truck";
}

TEST_F(MetaGameTest, SupplyDropPrizesAddToTheWalletOrTheConsumables) {
    const struct {
        const char* prize;
        int amount;
        // False for an amount of 0 and for an unknown prize name; in both cases the stored count
        // must stay as it was.
        bool paid;
        std::string key;  // the stored count it raises
        int before, after;
    } cases[] = {
        {"coins", 3000, true, Data_Container::coinsKey, 100, 3100},
        {"coins", 50, true, Data_Container::coinsKey, INT_MAX - 10, INT_MAX},  // saturates, no wrap
        {"health", 2, true, PlayerPrefsHandler::healthCount, 1, 3},
        {"missiles", 15, true, PlayerPrefsHandler::missileCount, 0, 15},
        {"bullets", 50, true, PlayerPrefsHandler::bulletCount, 20, 70},
        {"nitro", 5, true, PlayerPrefsHandler::nosCountString, 3, 8},
        {"nitro", 5, true, PlayerPrefsHandler::nosCountString, -4, 5},  // a damaged count starts from 0
        {"health", 0, false, PlayerPrefsHandler::healthCount, 1, 1},
        {"gold", 10, false, Data_Container::coinsKey, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prize) + " " + std::to_string(c.amount));
        // Seeds the count directly, without the wallet's event. For the damaged nitro count, -4 is
        // treated as 0 before the 5 is added, so the result is 5 and not 1.
        Prefs::SetInt(c.key, c.before);
        // The counter runs on across all the rows, so each one looks only at its own increase: one
        // event for coins that were paid, none for consumables or refused prizes.
        const int updatesBefore = updates;
        EXPECT_EQ(supply_drops::Grant(c.prize, c.amount), c.paid);
        EXPECT_EQ(Prefs::GetInt(c.key), c.after);
        EXPECT_EQ(updates - updatesBefore, c.paid && c.key == Data_Container::coinsKey ? 1 : 0)
            << "coins go through the wallet, raising its change event once";
    }
    EXPECT_TRUE(supply_drops::KnownPrize("bullets"));
    // Prize names are matched with their case, so "Coins" is unknown although "coins" pays.
    EXPECT_FALSE(supply_drops::KnownPrize("Coins"));
}

}  // namespace

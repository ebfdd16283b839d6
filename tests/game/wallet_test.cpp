// The wallet: balance, change event, reward dispatch by id, daily grants, the one-instance rule.
#include "support/engine_fixture.h"

#include "engine/store/store.h"
#include "game/progress/data_container.h"
#include "game/progress/reward_receivers.h"

#include <climits>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Checks the coin wallet through its stored balance, its change event and the receivers it calls
// for rewards. The fakes implement the receiver interfaces and record their calls, so dispatch can
// be seen without the real screens. A reward takes two steps in a fixed order: the static id is
// set, then the wallet is told that the ad was watched. Daily grants and the rule of one surviving
// wallet follow, the latter across a scene load.
struct FakeHealthPanel : Component, HealthRecoveryRewardReceiver {
    int calls = 0;
    void HealthRecoveryCallBack() override { ++calls; }
};
// Placed in the scene without being handed to the wallet, so a recorded call also shows that the
// wallet found it by itself.
struct FakeController : Component, LevelRewardReceiver {
    int calls = 0;
    void RewardedAdCallBack() override { ++calls; }
};
struct FakeMenu : Component, CashModeRewardReceiver {
    int calls = 0;
    void CashModeRewardedAdCallBack() override { ++calls; }
};
// Keeps the arguments instead of a count, so a test can check which number was passed. Unlike the
// other fakes, it is given to the wallet through watchVideoStore.
struct FakeVideoStore : Component, WatchVideoRewardReceiver {
    std::vector<int> got;
    void WatchVideoSuccess(int n) override { got.push_back(n); }
};

class WalletTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The id is static and would outlive the wallet of the previous test, so it is cleared
        // before a new one is made.
        Data_Container::currentRewardedAdId = 0;
        wallet = GameObject::Create("wallet")->AddComponent<Data_Container>();
        wallet->onCoinsUpdate.AddListener([this] { ++updates; });
    }
    void Reward(int id) {
        Data_Container::currentRewardedAdId = id;
        wallet->RewardedAdWatched();
    }
    Data_Container* wallet = nullptr;
    int updates = 0;
};

}  // namespace

TEST_F(WalletTest, BalanceStartsAtZeroAndEveryWriteRaisesTheEvent) {
    EXPECT_EQ(wallet->Coins(), 0);
    wallet->SetCoins(250);
    EXPECT_EQ(Prefs::GetInt("Coins"), 250);
    // A negative amount is how coins are spent: 250 - 50 leaves 200, and this write raises the
    // event too.
    wallet->AddCoins(-50);
    EXPECT_EQ(wallet->Coins(), 200);
    EXPECT_EQ(updates, 2);
}

TEST_F(WalletTest, GrantsSaturateInsteadOfWrapping) {
    wallet->SetCoins(INT_MAX - 10);
    // The plain sum would pass INT_MAX, and signed overflow is undefined in C++. The balance has
    // to stop at the limit, also for the 1000 coins of reward 12 below.
    wallet->AddCoins(1000);
    EXPECT_EQ(wallet->Coins(), INT_MAX);
    for (int i = 0; i < 3; ++i) Reward(12);
    EXPECT_EQ(wallet->Coins(), INT_MAX);
    wallet->SetCoins(INT_MIN + 5);
    // The lower end is held in the same way: INT_MIN + 5 - 100 stops at INT_MIN.
    wallet->AddCoins(-100);
    EXPECT_EQ(wallet->Coins(), INT_MIN);
}

TEST_F(WalletTest, RewardDispatchByIdWithReceiversPresent) {
    auto* panel = GameObject::Create("panel")->AddComponent<FakeHealthPanel>();
    auto* ctrl = GameObject::Create("ctrl")->AddComponent<FakeController>();
    auto* menu = GameObject::Create("menu")->AddComponent<FakeMenu>();
    auto* store = GameObject::Create("store")->AddComponent<FakeVideoStore>();
    wallet->watchVideoStore = store;

    struct Case {
        int id;
        int panel, ctrl, menu, store, coins;
    };
    // Columns are id, then expected calls to panel, controller, menu and store, then coins. Ids
    // 999, 9999 and 7 reach no receiver and grant nothing, yet are still logged.
    const Case cases[] = {
        {0, 0, 0, 0, 1, 0},     {10, 1, 0, 0, 0, 0},  {11, 0, 1, 0, 0, 0}, {12, 0, 0, 0, 0, 1000},
        {50, 0, 0, 1, 0, 0},    {999, 0, 0, 0, 0, 0}, {9999, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The receivers and the balance live through all the rows, so a row is judged by the
        // difference from these values.
        const int p0 = panel->calls, c0 = ctrl->calls, m0 = menu->calls;
        const size_t s0 = store->got.size();
        const int coins0 = wallet->Coins();
        m_log.Clear();
        Reward(c.id);
        EXPECT_EQ(m_log.Count("Reward Received  with ID: " + std::to_string(c.id)), 1);
        EXPECT_EQ(panel->calls - p0, c.panel);
        EXPECT_EQ(ctrl->calls - c0, c.ctrl);
        EXPECT_EQ(menu->calls - m0, c.menu);
        EXPECT_EQ(store->got.size() - s0, static_cast<size_t>(c.store));
        EXPECT_EQ(wallet->Coins() - coins0, c.coins);
    }
    // Across the whole table the store is called once, for id 0, and is passed 0.
    EXPECT_EQ(store->got, std::vector<int>{0});
}

TEST_F(WalletTest, MissingOrInactiveReceiversGetNothing) {
    Reward(11);  // no gameplay controller in the scene
    Reward(10);
    Reward(50);
    EXPECT_EQ(wallet->Coins(), 0);

    auto* panel = GameObject::Create("panel")->AddComponent<FakeHealthPanel>();
    panel->gameObject()->SetActive(false);
    Reward(10);
    EXPECT_EQ(panel->calls, 0) << "an inactive panel is not found";

    auto* store = GameObject::Create("store")->AddComponent<FakeVideoStore>();
    wallet->watchVideoStore = store;
    // This switches off the component while its object stays active, a separate condition from the
    // inactive panel above.
    store->SetEnabled(false);
    Reward(0);
    EXPECT_TRUE(store->got.empty()) << "a disabled screen is skipped";
    Destroy(store->gameObject());
    // Lets the destruction complete, so the wallet's reference no longer leads to a live screen
    // when the next reward comes.
    RunFrames(1);
    Reward(0);  // the screen is gone: nothing, no crash
}

TEST_F(WalletTest, TheIdIsNotResetSoASecondReportGrantsAgain) {
    Reward(12);
    wallet->RewardedAdWatched();
    EXPECT_EQ(wallet->Coins(), 2000);
    EXPECT_EQ(updates, 2);
}

TEST_F(WalletTest, DailyGrants) {
    struct Case {
        int day, reward, coins;
        std::vector<int> trucks;
    };
    // Days 1 to 6 pay the reward passed in; day 3 also unlocks vehicle 8, and day 6 vehicles 19
    // and 25. Days 7 and 12 pay none of their 900 and raise no event.
    const Case cases[] = {
        {1, 100, 100, {}}, {2, 200, 200, {}},   {3, 500, 500, {8}}, {4, 50, 50, {}},
        {5, 70, 70, {}},   {6, 300, 300, {19, 25}}, {7, 900, 0, {}}, {12, 900, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // An empty store makes the balance start at 0 and keeps day 3's unlock from showing up in
        // later rows.
        Prefs::DeleteAll();
        updates = 0;
        wallet->DailyRewardCallBack(c.day, c.reward);
        EXPECT_EQ(wallet->Coins(), c.coins);
        EXPECT_EQ(updates, c.coins ? 1 : 0);
        for (int t : c.trucks) EXPECT_EQ(Prefs::GetInt("Vehicle" + std::to_string(t)), 1) << t;
        if (c.trucks.empty()) {
            EXPECT_FALSE(Prefs::HasKey("Vehicle8"));
        }
    }
}

TEST_F(WalletTest, OneInstanceSurvivesSceneLoads) {
    // The scene builds nothing, so a wallet found after the load must have come through from
    // before it.
    E().Scenes().Register("Other", [](SceneBuilder&) {});
    EXPECT_EQ(Data_Container::Instance(), wallet);
    RunFrames(1);  // Start marks it to survive loads
    auto* dup = GameObject::Create("dup")->AddComponent<Data_Container>();
    // The Ref turns false once its object is destroyed, while the raw pointer could not be tested
    // after that.
    Ref<Data_Container> rdup(dup);
    RunFrames(1);
    EXPECT_FALSE(rdup) << "a later copy destroys itself";
    EXPECT_EQ(Data_Container::Instance(), wallet) << "the survivor is found again";
    E().Scenes().LoadScene("Other");
    RunFrames(1);
    EXPECT_EQ(Data_Container::Instance(), wallet);
    wallet->SetCoins(5);
    EXPECT_EQ(Data_Container::Instance()->Coins(), 5);
}

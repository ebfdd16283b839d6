// The showroom's truck stepping, buying, ownership keys and continuing: what is stored, charged
// and shown for each operation.
#include "engine/ui/number_text.h"
#include "showroom_fixture.h"

#include "game/progress/data_container.h"

using showroom_testing::ShowroomTest;

TEST_F(ShowroomTest, FreshInstallOpensOnTheFreeTruck) {
    Open();
    EXPECT_EQ(vs->currentVehicle, 0);
    EXPECT_TRUE(vs->IsOwned(0));
    // The store is empty, so truck 0 is owned without a key of its own and the others are not.
    for (int i = 1; i < kTrucks; ++i) EXPECT_FALSE(vs->IsOwned(i)) << i;
    EXPECT_FALSE(Shown(vs->prevButton));
    EXPECT_EQ(TextOf(vs->coinsText), "0");
    EXPECT_EQ(TextOf(vs->statusText), "SELECTED");

    // Truck 1 costs 1000 and there are no coins, yet the buy button shows: it depends on
    // ownership, and the balance is looked at when buying.
    vs->Next();
    EXPECT_EQ(vs->currentVehicle, 1);
    EXPECT_EQ(TextOf(vs->priceText), "Buy: 1,000");
    EXPECT_TRUE(Shown(vs->buyButton));
    EXPECT_FALSE(Shown(vs->selectButton));
    EXPECT_TRUE(Shown(vs->prevButton));
    EXPECT_TRUE(Shown(vs->nextButton));
    EXPECT_EQ(TextOf(vs->nameText), "Truck 1");
    // Looks at the label's object and not at its text, so words left in a hidden label do not
    // matter.
    EXPECT_FALSE(vs->statusText->gameObject()->ActiveSelf()) << "no status on a truck for sale";
}

TEST_F(ShowroomTest, BuyingChargesTheExactPriceOrShowsTheNotEnoughPanel) {
    // The pairs sit on both sides of the limit: 2500 coins buy truck 2 and leave 0, while 2499 buy
    // nothing.
    struct Case {
        int truck;
        int coins;
        bool bought;
    } cases[] = {{2, 2500, true}, {2, 2499, false}, {4, 9000, true}, {4, 8999, false}, {1, 50000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "truck " << c.truck << " with " << c.coins);
        // The order matters: emptying the store after writing the coins would lose them, and
        // Reopen has to come last so that the showroom drops the ownership from the case before.
        // Without it truck 2, bought in the first case, would still count as owned in the second.
        engine::Prefs::DeleteAll();
        notEnough->SetActive(false);
        engine::Prefs::SetInt(Data_Container::coinsKey, c.coins);
        Reopen();
        vs->SelectMonsterTruck(c.truck);
        vs->BuyVehicle();
        const std::string key = "Vehicle" + std::to_string(c.truck);
        if (c.bought) {
            EXPECT_EQ(Stored(key), 1);
            // The key is written out and not taken from coinsKey, so this pins the stored name as
            // well as the amount.
            EXPECT_EQ(Stored("Coins"), c.coins - kPrice[c.truck]);
            EXPECT_EQ(TextOf(vs->coinsText), engine::GroupedNumber(c.coins - kPrice[c.truck]));
            EXPECT_TRUE(vs->IsOwned(c.truck));
            EXPECT_TRUE(Shown(vs->selectButton));
            EXPECT_FALSE(Shown(vs->buyButton));
            EXPECT_FALSE(notEnough->ActiveSelf());
        } else {
            EXPECT_TRUE(notEnough->ActiveSelf());
            // Asks for the key itself, because a refused purchase must not even leave a 0 behind.
            EXPECT_FALSE(engine::Prefs::HasKey(key));
            EXPECT_EQ(Stored("Coins"), c.coins) << "nothing is charged";
            EXPECT_FALSE(vs->IsOwned(c.truck));
            EXPECT_TRUE(Shown(vs->buyButton));
        }
    }
    vs->CloseNotEnoughCashPanel();
    EXPECT_FALSE(notEnough->ActiveSelf());
}

TEST_F(ShowroomTest, BuyingSpendsTheBalanceAsStoredNowAndTheBalanceFollowsTheWallet) {
    engine::Prefs::SetInt(Data_Container::coinsKey, 1000);
    Open();
    EXPECT_EQ(TextOf(vs->coinsText), "1,000");
    // A reward paid while the showroom is open shows at once and can be spent.
    engine::Prefs::SetInt(Data_Container::coinsKey, 5000);
    RunFrames(1);
    EXPECT_EQ(TextOf(vs->coinsText), "5,000");
    vs->SelectMonsterTruck(2);
    vs->BuyVehicle();
    EXPECT_FALSE(notEnough->ActiveSelf());
    EXPECT_EQ(Stored("Coins"), 2500);
    // Coins paid between two buys are not lost to an old copy of the balance.
    engine::Prefs::SetInt(Data_Container::coinsKey, 2500 + 700);
    // Steps from truck 2 to truck 1, which costs 1000, so 3200 becomes 2200. No frame runs after
    // the coins are written, so the purchase has to read the store itself and refresh the label
    // itself.
    vs->Previous();
    vs->BuyVehicle();
    EXPECT_EQ(Stored("Coins"), 2500 + 700 - kPrice[1]);
    EXPECT_EQ(TextOf(vs->coinsText), engine::GroupedNumber(2500 + 700 - kPrice[1]));
    EXPECT_EQ(Stored("Vehicle1"), 1);
}

TEST_F(ShowroomTest, OnlyBuyingTruckFourMarksItsAchievement) {
    // The third field says whether the purchase writes the achievement's key. An achievement
    // already claimed is not marked again, so its key stays absent and reads -1.
    struct Case {
        int truck;
        bool claimed;
        bool marked;
    } cases[] = {{4, false, true}, {4, true, false}, {3, false, false}, {1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "truck " << c.truck << (c.claimed ? " claimed" : ""));
        engine::Prefs::DeleteAll();
        // More than the dearest truck costs, so a missing mark cannot come from a refused
        // purchase.
        engine::Prefs::SetInt(Data_Container::coinsKey, 100000);
        if (c.claimed) engine::Prefs::SetInt("Achievement2Claimed", 1);
        Reopen();
        vs->SelectMonsterTruck(c.truck);
        vs->BuyVehicle();
        EXPECT_EQ(Stored("Achievement2Available"), c.marked ? 1 : -1);
    }
}

TEST_F(ShowroomTest, OwnershipIsReadFromTheStoreOnEveryOpening) {
    engine::Prefs::SetInt("Vehicle3", 1);
    // A stored 0 means not owned, so the presence of a key is not enough.
    engine::Prefs::SetInt("Vehicle2", 0);
    engine::Prefs::SetInt("Vehicle0", 0);  // truck 0 is owned whatever is stored
    Open();
    EXPECT_TRUE(vs->IsOwned(0));
    EXPECT_FALSE(vs->IsOwned(2));
    EXPECT_TRUE(vs->IsOwned(3));
    vs->SelectMonsterTruck(3);
    EXPECT_TRUE(Shown(vs->selectButton));
    // Owned but not the player's current choice, which is still truck 0; that one reads
    // "SELECTED".
    EXPECT_EQ(TextOf(vs->statusText), "OWNED");
    // Granted while closed (a daily reward): owned at the next opening.
    panel->SetActive(false);
    engine::Prefs::SetInt("Vehicle4", 1);
    panel->SetActive(true);
    EXPECT_TRUE(vs->IsOwned(4));
}

TEST_F(ShowroomTest, SteppingStopsAtBothEnds) {
    Open();
    vs->Previous();
    EXPECT_EQ(vs->currentVehicle, 0) << "previous at the first truck does nothing";
    EXPECT_FALSE(Shown(vs->prevButton));
    // Four steps from truck 0 reach truck 4, the last one.
    for (int i = 1; i < kTrucks; ++i) vs->Next();
    EXPECT_EQ(vs->currentVehicle, kTrucks - 1);
    EXPECT_FALSE(Shown(vs->nextButton));
    vs->Next();
    EXPECT_EQ(vs->currentVehicle, kTrucks - 1) << "next at the last truck does nothing";
    vs->Previous();
    EXPECT_EQ(vs->currentVehicle, kTrucks - 2);
    EXPECT_TRUE(Shown(vs->nextButton));
    EXPECT_TRUE(Shown(vs->prevButton));
    while (vs->currentVehicle > 0) vs->Previous();
    EXPECT_FALSE(Shown(vs->prevButton)) << "stepping back onto the first truck hides previous";
}

TEST_F(ShowroomTest, SelectMonsterTruckSetsTheArrows) {
    Open();
    // Picking a truck directly does not follow the rules of stepping: next is hidden on the last
    // truck, but previous stays on for truck 0. An index outside the list, here 5 or -1, falls
    // back to truck 0 with both arrows on.
    struct Case {
        int no;
        int shown;
        bool next;
        bool prev;
    } cases[] = {{3, 3, true, true}, {kTrucks - 1, kTrucks - 1, false, true}, {0, 0, true, true},
                 {kTrucks, 0, true, true}, {-1, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        vs->SelectMonsterTruck(c.no);
        EXPECT_EQ(vs->currentVehicle, c.shown);
        EXPECT_EQ(Shown(vs->nextButton), c.next);
        EXPECT_EQ(Shown(vs->prevButton), c.prev) << "truck 0 picked directly still shows previous";
    }
}

TEST_F(ShowroomTest, ContinueStoresTheTruckAndGoesOnByMode) {
    struct Case {
        int mode;
        bool loads;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Truck 3 is granted through its key, since no coins are stored to buy it with.
        engine::Prefs::SetInt("Vehicle3", 1);
        PlayerPrefsHandler::SetSelectedMode(c.mode);
        levelPanel->SetActive(false);
        loader->gameObject()->SetActive(false);
        // Emptied for each case, so that mode 2 has to set the scene name itself and cannot pass
        // on the one left by mode 1.
        loader->sceneName_s.clear();
        Reopen();
        vs->SelectMonsterTruck(3);
        vs->Continue();
        EXPECT_EQ(PlayerPrefsHandler::PlayerSelected(), 3);
        EXPECT_FALSE(panel->ActiveSelf());
        // One of the two ways on is taken and not both: mode 0 opens the level panel, modes 1 and
        // 2 start the loading screen.
        EXPECT_EQ(levelPanel->ActiveSelf(), !c.loads);
        EXPECT_EQ(loader->gameObject()->ActiveSelf(), c.loads);
        EXPECT_EQ(loader->sceneName_s, c.loads ? "GamePlay" : "");
    }
}

TEST_F(ShowroomTest, BackReturnsToTheModePanel) {
    Open();
    vs->Back();
    EXPECT_FALSE(panel->ActiveSelf());
    // SetUp leaves the mode panel off, so Back is what turned it on.
    EXPECT_TRUE(modePanel->ActiveSelf());
}

TEST_F(ShowroomTest, ShownTruckIsKeptAcrossVisitsAndActivated) {
    Open();
    vs->SelectMonsterTruck(2);
    // Switched off behind the showroom's back, so its being active below can come only from the
    // reopening.
    vs->vehicles[2]->SetActive(false);
    Reopen();
    EXPECT_EQ(vs->currentVehicle, 2);
    EXPECT_TRUE(vs->vehicles[2]->ActiveSelf());
}

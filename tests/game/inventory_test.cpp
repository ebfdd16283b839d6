// The consumables shop: buying with enough and too few coins, the counts it shows, the HUD it
// refreshes in a match, and the match slowed while it is open.
#include "match/match_fixture.h"

#include "game/world/inventory_controller.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/time.h"
#include "engine/ui/text.h"

using engine::GameObject;
using engine::Text;
using pkg::fx::SoundEffects;

namespace {

// One row per pack lets a single test body cover all four. `buy`, `price` and `text` are pointers
// to members, applied to a panel with ->*, while `count` and `setCount` are plain functions on the
// stored count.
struct Pack {
    const char* name;
    void (InventoryController::*buy)();
    int (*count)();
    void (*setCount)(int);
    int InventoryController::*price;
    // Units one purchase adds: with 7 health kits in store, buying a pack of 5 leaves 12.
    int size;
    engine::Ref<Text> InventoryController::*text;
};

const Pack kPacks[] = {
    {"health", &InventoryController::BuyHealthKits, PlayerPrefsHandler::HealthCount, PlayerPrefsHandler::SetHealthCount,
     &InventoryController::coinsToPurchaseHealth, 5, &InventoryController::healthTxt},
    {"missiles", &InventoryController::BuyMissiles, PlayerPrefsHandler::MissileCount,
     PlayerPrefsHandler::SetMissileCount, &InventoryController::coinsToPurchaseMissiles, 20,
     &InventoryController::missilesTxt},
    {"bullets", &InventoryController::BuyBullets, PlayerPrefsHandler::BulletCount, PlayerPrefsHandler::SetBulletCount,
     &InventoryController::coinsToPurchaseBullets, 100, &InventoryController::bulletsTxt},
    {"nitro", &InventoryController::BuyNOS, PlayerPrefsHandler::NosCount, PlayerPrefsHandler::SetNosCount,
     &InventoryController::coinsToPurchaseNOS, 10, &InventoryController::nosTxt},
};

// The panel as the content builds it, in either scene; opened once built.
InventoryController* MakePanel() {
    GameObject* panel = GameObject::Create("InventoryPanel");
    // Kept inactive until the texts, result panels and prices are in place, because the panel
    // fills in its counts when it opens.
    panel->SetActive(false);
    auto* inv = panel->AddComponent<InventoryController>();
    inv->healthTxt = GameObject::Create("Health", panel)->AddComponent<Text>();
    inv->missilesTxt = GameObject::Create("Missiles", panel)->AddComponent<Text>();
    inv->bulletsTxt = GameObject::Create("Bullets", panel)->AddComponent<Text>();
    inv->nosTxt = GameObject::Create("Nos", panel)->AddComponent<Text>();
    inv->errorPannel = GameObject::Create("Error", panel);
    inv->succesPannel = GameObject::Create("Success", panel);
    inv->errorPannel->SetActive(false);
    inv->succesPannel->SetActive(false);
    // The tests lean on these prices: the loop over the packs reads them through Pack::price, and
    // the match test expects 10000 - 1000 = 9000 after buying bullets.
    inv->coinsToPurchaseHealth = 2500;
    inv->coinsToPurchaseMissiles = 2000;
    inv->coinsToPurchaseBullets = 1000;
    inv->coinsToPurchaseNOS = 1500;
    panel->SetActive(true);
    return inv;
}

// The shop without a match around it: just the engine and a wallet, as in the menu. The world owns
// the wallet, so the pointer is only borrowed.
class MenuInventoryTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        wallet = GameObject::Create("Wallet")->AddComponent<Data_Container>();
    }
    Data_Container* wallet = nullptr;
};

TEST_F(MenuInventoryTest, OpeningShowsTheStoredCounts) {
    // Stored before the panel is made, since MakePanel opens it and the texts are read without
    // running a frame.
    PlayerPrefsHandler::SetHealthCount(2);
    PlayerPrefsHandler::SetMissileCount(41);
    InventoryController* inv = MakePanel();
    EXPECT_EQ(inv->healthTxt->text(), "2");
    EXPECT_EQ(inv->missilesTxt->text(), "41");
    EXPECT_EQ(inv->bulletsTxt->text(), "0");
    EXPECT_EQ(inv->nosTxt->text(), "3") << "nitro starts at its default of 3";
}

// Every pack against a balance just short of, exactly at and above its price.
TEST_F(MenuInventoryTest, APackIsBoughtOnlyWhenTheBalanceCoversItsPrice) {
    struct Balance {
        const char* name;
        int offset;  // coins relative to the price
        bool buys;
    };
    const Balance balances[] = {{"one short", -1, false}, {"exactly", 0, true}, {"more", 250, true}};
    for (const Pack& p : kPacks) {
        for (const Balance& b : balances) {
            SCOPED_TRACE(std::string(p.name) + ", " + b.name);
            InventoryController* inv = MakePanel();
            const int price = inv->*p.price;
            // Changed after the panel has opened, so its text is out of date at this point. The
            // check on the text below therefore passes only if a press rewrites it, and that
            // includes a refused one.
            p.setCount(7);
            // For health at 2500 the balances are 2499, which is refused, 2500, which leaves 0,
            // and 2750, which leaves 250. Setting the coins before the listener is added keeps
            // this change out of coinEvents.
            wallet->SetCoins(price + b.offset);
            SoundEffects::ClearHistory();
            int coinEvents = 0;
            const auto listener = wallet->onCoinsUpdate.AddListener([&] { ++coinEvents; });

            (inv->*p.buy)();

            EXPECT_EQ(p.count(), b.buys ? 7 + p.size : 7);
            EXPECT_EQ(wallet->Coins(), b.buys ? b.offset : price + b.offset);
            EXPECT_EQ(inv->succesPannel->ActiveSelf(), b.buys);
            EXPECT_EQ(inv->errorPannel->ActiveSelf(), !b.buys);
            EXPECT_EQ(SoundEffects::PlayCount("Success"), b.buys ? 1 : 0);
            EXPECT_EQ(coinEvents, b.buys ? 1 : 0);
            EXPECT_EQ((inv->*p.text)->text(), std::to_string(p.count()));
            // The wallet outlives this pass of the loop, but the listener holds a reference to its
            // local coinEvents, so it has to come off here.
            wallet->onCoinsUpdate.RemoveListener(listener);
            engine::Destroy(inv->gameObject());
            // Gives the destroyed panel a frame to go before the next one is made.
            RunFrames(1);
        }
    }
}

TEST_F(MenuInventoryTest, BackClosesThePanel) {
    InventoryController* inv = MakePanel();
    inv->Back();
    EXPECT_FALSE(inv->gameObject()->ActiveSelf());
}

// The same panel inside a running match. It is closed and then handed to the registry, so that the
// game controller can open and close it as the HUD would.
class MatchInventoryTest : public match_testing::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartMatch(0);
        RunFrames(1);
        inv = MakePanel();
        inv->gameObject()->SetActive(false);
        reg->ui.inventoryPannel = inv->gameObject();
        // Enough for one of each pack, which together cost 2500 + 2000 + 1000 + 1500 = 7000.
        Data_Container::Instance()->SetCoins(10000);
    }
    InventoryController* inv = nullptr;
};

TEST_F(MatchInventoryTest, OpenSlowsTheMatchAndCloseRestoresItWithTheCoins) {
    gc->OpenInventoryPannel();
    EXPECT_TRUE(inv->gameObject()->ActiveSelf());
    EXPECT_FALSE(reg->ui.gamePlayHud->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.01f);
    inv->BuyBullets();
    gc->CloseInventoryPannel();
    EXPECT_FALSE(inv->gameObject()->ActiveSelf());
    EXPECT_TRUE(reg->ui.gamePlayHud->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    // The HUD shows the amount with a thousands separator, while the wallet holds the bare number.
    EXPECT_EQ(TextOf(reg->ui.coinsText), "9,000");
    EXPECT_EQ(Data_Container::Instance()->Coins(), 9000) << "closing must not change the wallet";
}

// What each pack refreshes on the HUD at once.
TEST_F(MatchInventoryTest, ABuyRefreshesItsHudElement) {
    // With no kits left the recovery button is hidden, so its appearance below can only come from
    // the purchase.
    PlayerPrefsHandler::SetHealthCount(0);
    gc->UpdateHealthButtonUi();
    ASSERT_FALSE(reg->ui.healthRecoveryButton->ActiveSelf());
    // Shown directly and not through the game controller, so this test does not go through the
    // slowing of the match.
    inv->gameObject()->SetActive(true);
    inv->BuyHealthKits();
    EXPECT_TRUE(reg->ui.healthRecoveryButton->ActiveSelf()) << "the recovery button did not appear";
    EXPECT_EQ(TextOf(reg->ui.healthCountText), "5");
    inv->BuyNOS();
    // The default of 3 plus the pack of 10. Missiles and bullets start from 0, so theirs equal the
    // pack size.
    EXPECT_EQ(TextOf(reg->ui.nosCountText), "13");
    inv->BuyMissiles();
    EXPECT_EQ(TextOf(reg->ui.missilesCountText), "20");
    inv->BuyBullets();
    EXPECT_EQ(TextOf(reg->ui.bulletsCountText), "100");
}

}  // namespace

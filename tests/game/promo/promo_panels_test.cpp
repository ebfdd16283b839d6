// The promotion panels on game time: the rotating icon's five-step cycle (4 s on a game with a
// picture, 0.2 s past an empty slot, the parser looked at again in steps 4 and 5), the full panel's
// polling until four pictures are in, the house ad's choice of game and its opening rules, the list
// numbers, and which links the buttons hand to the system.
#include "promo_fixture.h"

#include "support/loopback_http_server.h"
#include "support/picture_bytes.h"

namespace promo_testing {
namespace {

using engine::LogLevel;
using testing_support::LoopbackHttpServer;
using testing_support::PngBytes;

class PromoPanelsTest : public PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        // The parsers' links and pictures are set by hand: nothing is downloaded.
        list1 = Parser();
        list2 = Parser();
        list2->Game1UrlWithoutInternet = "https://second.example/1";
        RunFrames(1);
        registry = Registry({list1, list2});
    }
    // Which of the icon's slots are shown, as a string of 0 and 1.
    static std::string Shown(const CustomNativeLoaderBase& l) {
        std::string s;
        for (const auto& img : l.GameImageArray) s += img->gameObject()->ActiveSelf() ? '1' : '0';
        return s;
    }

    JsonParsing* list1 = nullptr;
    JsonParsing* list2 = nullptr;
    CustomCrossPromotionalReferenceContainer* registry = nullptr;
};

TEST_F(PromoPanelsTest, TheIconShowsGamesWithPicturesForFourSecondsAndPassesEmptySlots) {
    list1->GameImageArray[0]->SetSprite(Picture());
    list1->GameImageArray[2]->SetSprite(Picture());
    CustomNativeAdAutoLoader* icon = Icon();
    icon->gameObject()->SetActive(true);
    EXPECT_TRUE(icon->IconObject->ActiveSelf());
    EXPECT_TRUE(icon->crossButton->ActiveSelf());
    EXPECT_TRUE(icon->label->ActiveSelf());
    // Step 1 at 0 s (game 1 for 4 s), step 2 at 4 s (empty), step 3 at 4.2 s (game 3 for 4 s), steps
    // 4 and 5 at 8.2 and 8.4 s (empty), step 1 again at 8.6 s.
    struct Sample {
        float at;  // game seconds since the icon opened
        const char* link;
        const char* shown;
    };
    const Sample samples[] = {
        {0.1f, "https://scene.example/1", "10000"}, {3.9f, "https://scene.example/1", "10000"},
        {4.1f, "https://scene.example/1", "10000"}, {4.3f, "https://scene.example/3", "00100"},
        {8.1f, "https://scene.example/3", "00100"}, {8.5f, "https://scene.example/3", "00100"},
        {8.7f, "https://scene.example/1", "10000"}, {12.5f, "https://scene.example/1", "10000"},
        {12.9f, "https://scene.example/3", "00100"},
    };
    float t = 0.f;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        RunFor(s.at - t, 0.01f);
        t = s.at;
        EXPECT_EQ(icon->LinkOnShow(), s.link);
        EXPECT_EQ(Shown(*icon), s.shown);
    }
    // Closing cancels the cycle and hides its parts; a game's click opens the game on show.
    icon->ShowGame();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://scene.example/3");
    EXPECT_TRUE(m_log.Contains("GenaricURLhttps://scene.example/3"));
    icon->gameObject()->SetActive(false);
    EXPECT_FALSE(icon->IconObject->ActiveSelf());
    EXPECT_FALSE(icon->label->ActiveSelf());
    EXPECT_FALSE(icon->IsInvoking("ChangeGame1") || icon->IsInvoking("ChangeGame4"));
}

TEST_F(PromoPanelsTest, WithEverySlotEmptyTheIconSpinsFastAndPicksUpALatePicture) {
    CustomNativeAdAutoLoader* icon = Icon();
    icon->gameObject()->SetActive(true);
    RunFor(2.f, 0.01f);
    EXPECT_EQ(icon->LinkOnShow(), "");
    EXPECT_EQ(Shown(*icon), "00000");
    // Arrives in the parser; the icon copies it at the next step 4 or 5 (at most 1 s later) and
    // shows it when step 2 comes round (at most 0.4 s after that).
    list1->GameImageArray[1]->SetSprite(Picture());
    RunFor(1.45f, 0.01f);
    EXPECT_TRUE(icon->HasPicture(1));
    EXPECT_EQ(icon->LinkOnShow(), "https://scene.example/2");
    EXPECT_EQ(Shown(*icon), "01000");
}

TEST_F(PromoPanelsTest, TheIconNeedsTheSwitchAndTheInternet) {
    list1->GameImageArray[0]->SetSprite(Picture());
    for (const bool switchOn : {false, true}) {
        SCOPED_TRACE(switchOn ? "switch on, no internet" : "switch off");
        gate->showCustomNativeAdsFlag = switchOn;
        InternetReachability::OverrideForTests(!switchOn);
        CustomNativeAdAutoLoader* icon = Icon();
        icon->gameObject()->SetActive(true);
        RunFor(1.f);
        EXPECT_FALSE(icon->IconObject->ActiveSelf());
        EXPECT_FALSE(icon->crossButton->ActiveSelf());
        EXPECT_EQ(icon->LinkOnShow(), "");
        // The copy is made all the same, ready for the switch.
        EXPECT_TRUE(icon->HasPicture(0));
    }
}

TEST_F(PromoPanelsTest, ListNumbersOtherThanTheTwoListsKeepTheLastList) {
    CustomNativeAdAutoLoader* icon = Icon(CustomPrmotionalListNo::ListNo2);
    icon->gameObject()->SetActive(true);
    EXPECT_EQ(icon->ListInUse(), 1);
    EXPECT_EQ(icon->Link(0), "https://second.example/1");
    for (const int bad : {2, -1, 99}) {
        SCOPED_TRACE(bad);
        icon->gameObject()->SetActive(false);
        icon->customPrmotionalListNo = static_cast<CustomPrmotionalListNo>(bad);
        icon->gameObject()->SetActive(true);
        EXPECT_EQ(icon->ListInUse(), 1);
        EXPECT_EQ(icon->Link(0), "https://second.example/1");
    }
    // A fresh loader with a bad number uses list 1.
    CustomNativeAdAutoLoader* fresh = Icon(static_cast<CustomPrmotionalListNo>(5));
    fresh->gameObject()->SetActive(true);
    EXPECT_EQ(fresh->ListInUse(), 0);
    EXPECT_EQ(fresh->Link(0), "https://scene.example/1");
}

TEST_F(PromoPanelsTest, ButtonsOpenOnlyTheFirstFourGamesAndOnlyWebLinks) {
    list1->Game2UrlWithoutInternet = "javascript:alert(1)";
    list1->Game3UrlWithoutInternet = "";
    CustomNativeAdvanceAdAutoLoader* panel = FullPanel();
    registry->customNativeAdvanceAdAutoLoader = panel;
    panel->gameObject()->SetActive(true);
    struct Case {
        int id;
        const char* opens;  // nullptr: nothing
    };
    const Case cases[] = {{0, "https://scene.example/1"}, {1, nullptr}, {2, nullptr}, {3, "https://scene.example/4"},
                          {4, nullptr}, {-1, nullptr}, {100, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        opened.clear();
        panel->ShowGameWithId(c.id);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], c.opens);
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
    EXPECT_EQ(panel->Link(4), "https://scene.example/5");  // kept, reachable from the cycle only
    EXPECT_TRUE(m_log.Contains("not opening \"javascript:alert(1)\""));
}

TEST_F(PromoPanelsTest, TheFullPanelPollsEverySecondUntilFourPicturesAreIn) {
    ChartboostManager* ad1 = HouseAd();
    ChartboostManager* ad2 = HouseAd();
    registry->chartboostManagersArray = {ad1, ad2};
    ad2->isImageDownloaded = true;
    list2->gameNames = {"Frost Haulers", "Canyon Couriers", "Pixel Pitstop", "Moto Mayhem"};
    list2->GameImageArray[0]->SetSprite(Picture());
    CustomNativeAdvanceAdAutoLoader* panel = FullPanel();
    registry->customNativeAdvanceAdAutoLoader = panel;
    RunFrames(1);

    // Opening for list 2 points the panel and the opener found among its children at it, and the
    // house ad of list 2 (its picture in place) opens over the panel.
    registry->ShowCustomNativePanel(CustomPrmotionalListNo::ListNo2);
    ASSERT_TRUE(registry->showNativeChartboostScript);
    EXPECT_EQ(registry->showNativeChartboostScript->ListInUse(), 1);
    EXPECT_TRUE(panel->gameObject()->ActiveSelf());
    EXPECT_EQ(panel->ListInUse(), 1);
    EXPECT_TRUE(ad2->ChartboostBg->ActiveSelf());
    EXPECT_FALSE(ad1->ChartboostBg->ActiveSelf());
    EXPECT_TRUE(panel->IconObject->ActiveSelf());
    EXPECT_EQ(panel->GameNamesArray[3]->text(), "Moto Mayhem");
    EXPECT_EQ(panel->GameDescriptionArray[0]->text(), "About 1");
    EXPECT_EQ(Shown(*panel), "1000");

    // Pictures 2 to 4 come in over time; each check copies what is there and shows it.
    RunFor(0.5f);
    list2->GameImageArray[1]->SetSprite(Picture());
    list2->GameImageArray[3]->SetSprite(Picture());
    RunFor(1.f);
    EXPECT_EQ(Shown(*panel), "1101");
    EXPECT_TRUE(panel->IsInvoking("CheckForAllImagesToDownload"));
    list2->GameImageArray[2]->SetSprite(Picture());
    RunFor(1.f);
    EXPECT_EQ(Shown(*panel), "1111");
    // All four were there at that check: the polling stops.
    RunFor(1.f);
    EXPECT_FALSE(panel->IsInvoking("CheckForAllImagesToDownload"));

    // Closing cancels the checks and hides the games.
    list2->GameImageArray[0]->SetSprite(nullptr);
    panel->gameObject()->SetActive(false);
    registry->ShowCustomNativePanel(CustomPrmotionalListNo::ListNo2);
    EXPECT_TRUE(panel->IsInvoking("CheckForAllImagesToDownload"));
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(panel->IsInvoking("CheckForAllImagesToDownload"));
    EXPECT_FALSE(panel->IconObject->ActiveSelf());
}

// The house-ad file picks the game: the first unless this app is the first game, then the second,
// each with its own picture; the ad opens only once its picture is in.
TEST_F(PromoPanelsTest, TheHouseAdNeverPromotesThisAppAndOpensOnlyWithItsPicture) {
    struct Case {
        const char* first;
        const char* url;
        int width;  // of the picture shown: 30 the first game's, 50 the second's
    };
    const Case cases[] = {{"com.other.game", "https://store.example/h1", 30},
                          {"com.crashfire.game", "https://store.example/h2", 50},
                          {"", "https://store.example/h1", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        LoopbackHttpServer server;
        server.Serve("/h.json", {200, std::string(R"({"FirstGameBundleID":")") + c.first +
                                          R"(","Gameurl1":"https://store.example/h1","Gameurl2":"https://store.example/h2"})"});
        server.Serve("/first.png", {200, PngBytes(30, 10, 0xFF0000), "image/png"});
        server.Serve("/second.png", {200, PngBytes(50, 10, 0x00FF00), "image/png"});
        ChartboostManager* m = HouseAd(server.Base() + "/h.json", server.Base() + "/first.png", server.Base() + "/second.png");
        ASSERT_TRUE(Finished(m));
        EXPECT_EQ(m->GameURL, c.url);
        ASSERT_TRUE(m->isImageDownloaded);
        EXPECT_EQ(m->ChartboostImage->texture()->width, c.width);
        EXPECT_EQ(server.Targets().size(), 2u);
        m->showchartBoost();
        EXPECT_TRUE(m->ChartboostBg->ActiveSelf());
        opened.clear();
        m->GoToPlayStore();
        EXPECT_FALSE(m->ChartboostBg->ActiveSelf());
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.url);
        engine::Destroy(m->gameObject());
        RunFrames(1);
    }

    // Asked for before its picture: another download, nothing opens; once it is in, it opens.
    LoopbackHttpServer server;
    server.Serve("/first.png", {200, PngBytes(30, 10, 0xFF0000), "image/png"});
    server.Hold(true);
    ChartboostManager* m = HouseAd("", server.Base() + "/first.png");
    RunFrames(2);
    m->showchartBoost();
    m->showchartBoost();
    EXPECT_FALSE(m->ChartboostBg->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return server.Waiting() == 2; }));
    server.Hold(false);
    ASSERT_TRUE(Finished(m));
    EXPECT_FALSE(m->ChartboostBg->ActiveSelf());
    m->showchartBoost();
    EXPECT_TRUE(m->ChartboostBg->ActiveSelf());
    m->CloseChartBoost();
    EXPECT_FALSE(m->ChartboostBg->ActiveSelf());
    EXPECT_EQ(server.Targets().size(), 2u);
}

}  // namespace
}  // namespace promo_testing

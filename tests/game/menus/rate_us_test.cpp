// The rate-us panel: stars, the thanks window and the store page for four or five stars.
#include "menu_fixture.h"

#include "game/menus/rate_us_pannel_handler.h"

using namespace engine;
using menu_testing::MenuTest;

namespace {

class RateUsTest : public MenuTest {
protected:
    // The fields are assigned before SetActive(true), because opening the panel is what clears the
    // rating and hides the stars and buttons, and it needs them in place by then.
    void SetUp() override {
        MenuTest::SetUp();
        GameObject* panel = Panel("RateUs");
        rate = panel->AddComponent<RateUsPannelHandler>();
        for (int k = 0; k < 5; ++k) rate->stars.push_back(Panel("Star" + std::to_string(k), true));
        rate->rateUsButton = Panel("Rate", true);
        rate->notNowButton = Panel("NotNow", true);
        rate->thanksToRateUsWindow = Panel("Thanks");
        panel->SetActive(true);
    }
    // Gives a count and not which stars are lit, so the first test also checks each position with
    // k < n.
    int StarsShown() {
        int n = 0;
        for (auto& s : rate->stars) n += s->ActiveSelf() ? 1 : 0;
        return n;
    }
    RateUsPannelHandler* rate = nullptr;
};

}  // namespace

TEST_F(RateUsTest, OpeningClearsTheRatingAndClickingStarsShowsThatMany) {
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_FALSE(rate->rateUsButton->ActiveSelf());
    EXPECT_FALSE(rate->notNowButton->ActiveSelf());
    // Goes up and then down: 3 to 5 lights two more stars, 5 to 1 must put four out, so code that
    // could just switch stars on would fail at the last step.
    for (int n : {3, 5, 1}) {
        rate->StarClicked(n);
        EXPECT_EQ(rate->givenStars, n);
        EXPECT_EQ(StarsShown(), n);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(rate->stars[size_t(k)]->ActiveSelf(), k < n);
    }
    EXPECT_TRUE(rate->rateUsButton->ActiveSelf());
    EXPECT_TRUE(rate->notNowButton->ActiveSelf());
    rate->gameObject()->SetActive(false);
    rate->gameObject()->SetActive(true);
    EXPECT_EQ(rate->givenStars, 0);
    EXPECT_EQ(StarsShown(), 0);
}

TEST_F(RateUsTest, FourOrFiveStarsOpenTheStorePageTwoSecondsLater) {
    E().App().SetPackageIdentifier("com.example.trucks");
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        opened.clear();
        rate->gameObject()->SetActive(true);
        rate->StarClicked(stars);
        rate->RateUsButtonClicked();
        EXPECT_TRUE(rate->thanksToRateUsWindow->ActiveSelf());
        // 1.9 s and then 2.1 s bracket the two-second delay, with a tenth of a second on either
        // side for the length of a frame.
        RunFor(1.9f);
        EXPECT_TRUE(rate->thanksToRateUsWindow->ActiveSelf());
        EXPECT_TRUE(opened.empty());
        RunFor(0.2f);
        EXPECT_FALSE(rate->thanksToRateUsWindow->ActiveSelf());
        // Three stars is the last rating that stays in the game: the thanks window closes but the
        // panel stays open. Four also closes the panel, so the next turn of the loop has to open
        // it again.
        if (stars > 3) {
            EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.trucks"});
            EXPECT_FALSE(rate->gameObject()->ActiveSelf());
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(rate->gameObject()->ActiveSelf());
        }
    }
}

TEST_F(RateUsTest, NotNowOnlyHidesTheThanksWindow) {
    rate->StarClicked(2);
    // Switched on by hand, since no rating was sent here that would have opened it.
    rate->thanksToRateUsWindow->SetActive(true);
    rate->NotNowButtonClicked();
    EXPECT_FALSE(rate->thanksToRateUsWindow->ActiveSelf());
    EXPECT_TRUE(rate->gameObject()->ActiveSelf());
    EXPECT_EQ(rate->givenStars, 2);
}

// Survival's own HUD: each wave is announced on its banner, and a fail writes how long the run
// lasted and the wave it reached on the game-over panel; a level without waves shows neither.
#include "match_fixture.h"

#include "game/match/hud/deactivate_after.h"
#include "game/match/modes/survival_hud.h"
#include "game/match/modes/survival_waves.h"

#include <gtest/gtest.h>

namespace match_testing {
namespace {

// Checks the two line formats on their own, then plays short matches against a HUD built by the
// fixture. Both match tests make the HUD, start a mode and advance game time. The survival one
// also adds a wave counter to the level object, so the banner can be compared before, during and
// after a wave. The arcade one has no counter and expects both texts to stay out of sight.
TEST(SurvivalHudLines, MinutesAndSecondsOfTheRunAndItsWave) {
    struct Case {
        float seconds;
        int wave;
        const char* line;
    };
    // Seconds are cut, not rounded, and padded to two digits: 65.9 gives 1:05. A negative time
    // reads as 0:00.
    for (const Case& c : {Case{0.f, 0, "LASTED 0:00 - WAVE 0"}, Case{65.9f, 1, "LASTED 1:05 - WAVE 1"},
                          Case{600.f, 15, "LASTED 10:00 - WAVE 15"}, Case{-3.f, 0, "LASTED 0:00 - WAVE 0"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(SurvivalHud::LastedLine(c.seconds, c.wave), c.line);
    }
    EXPECT_EQ(SurvivalHud::WaveLine(3), "WAVE 3");
}

class SurvivalHudTest : public MatchTest {
protected:
    SurvivalHud* MakeHud() {
        using engine::GameObject;
        banner = GameObject::Create("WaveBanner");
        banner->AddComponent<DeactivateAfter>()->seconds = 2.f;
        banner->SetActive(false);
        auto* hud = GameObject::Create("SurvivalHud")->AddComponent<SurvivalHud>();
        hud->waveBanner = banner;
        hud->waveBannerText = GameObject::Create("BannerText")->AddComponent<engine::Text>();
        hud->lastedText = GameObject::Create("Lasted")->AddComponent<engine::Text>();
        return hud;
    }
    engine::GameObject* banner = nullptr;
};

TEST_F(SurvivalHudTest, EachWaveIsAnnouncedAndTheFailSaysHowLongTheRunLasted) {
    SurvivalHud* hud = MakeHud();
    StartMatch(LevelController::SurvivalMode);
    auto* waves = reg->levelController->gameObject()->AddComponent<SurvivalWaves>();
    // With ten-second waves the runs below stop at 9.5, 10.5, 13 and 22 s, around waves due at 10
    // and 20 s.
    waves->rules.waveSeconds = 10.f;
    RunFor(9.5f);
    EXPECT_FALSE(banner->ActiveSelf());
    RunFor(1.f);
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(hud->waveBannerText->text(), "WAVE 1");
    RunFor(2.5f);
    EXPECT_FALSE(banner->ActiveSelf()) << "the banner's own timer takes it away";
    RunFor(9.f);
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(hud->waveBannerText->text(), "WAVE 2");

    // The second banner is still up here, so the fail itself has to take it down.
    gc->LevelFail();
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_EQ(hud->lastedText->text(), SurvivalHud::LastedLine(waves->Elapsed(), 2));
    // Only the start is matched, which accepts 0:20 to 0:29 and leaves room for frame rounding.
    EXPECT_EQ(hud->lastedText->text().rfind("LASTED 0:2", 0), 0u) << hud->lastedText->text();
    // Twenty more seconds would bring two further waves if the counter kept running.
    RunFor(20.f);
    EXPECT_EQ(waves->Wave(), 2) << "the run is over: no more waves";
    EXPECT_FALSE(banner->ActiveSelf());
}

TEST_F(SurvivalHudTest, ALevelWithoutWavesShowsNothing) {
    SurvivalHud* hud = MakeHud();
    // A marker text: if the fail wrote anything, even an empty line, it would be gone.
    hud->lastedText->SetText("-");
    StartMatch(LevelController::ArcadeMode);
    RunFor(30.f);
    EXPECT_FALSE(banner->ActiveSelf());
    gc->LevelFail();
    RunFor(3.f);
    EXPECT_EQ(hud->lastedText->text(), "-");
}

}  // namespace
}  // namespace match_testing

// The run's match records: what a decided match reports, and the run ending at the wanted count.
#include "../match/match_fixture.h"

#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/match_log.h"
#include "game/match/modes/level_fail_controller_survival_mode.h"
#include "game/world/player_dead.h"
#include "game/world/utilities/self_righting.h"

#include "engine/app/app_services.h"

#include <nlohmann/json.hpp>

namespace {

using engine::GameObject;

class MatchLogTest : public match_testing::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        reg->ui.gameWinPanel = GameObject::Create("WinPanel");
        reg->ui.gameOverPanel = GameObject::Create("GameOver");
        reg->ui.nextButton_LC = GameObject::Create("Next", reg->ui.gameWinPanel.Get());
        // Both panels start hidden, because a visible panel together with its flag is what counts
        // as a decided match. Left active, they would blur the moment of the decision.
        reg->ui.gameWinPanel->SetActive(false);
        reg->ui.gameOverPanel->SetActive(false);
    }
    // Dereferences the instance unchecked, so a Data_Container must exist before this is called.
    Data_Container& Wallet() { return *Data_Container::Instance(); }
};

struct Decided {
    const char* outcome;
    int mode;
};

class MatchLogOutcome : public MatchLogTest, public testing::WithParamInterface<Decided> {};

TEST_P(MatchLogOutcome, ADecidedMatchIsRecordedOnceWithItsChoicesKillsAndCoins) {
    const Decided c = GetParam();
    {
        // Level, truck and coins are stored before the match starts, since the record must show
        // the choices and balance the match began with. The 2500 coins added later give 400 + 2500
        // = 2900 as coins_after.
        PlayerPrefsHandler::SetSelectedLevel(1);
        PlayerPrefsHandler::SetPlayerSelected(1);
        Wallet().SetCoins(400);
        // With a wanted count of 0 the run has no end, so the recorded match below must not
        // request a quit.
        MatchLog* log = MatchLog::Begin(0);
        StartMatch(c.mode);
        RunFrames(2);
        state->enemiesKilled = 3;
        state->stuntsCompleted = 2;
        state->stuntCoins = 170;
        Wallet().AddCoins(2500);
        // The player's truck lay on its side for a while.
        GameObject* truck = GameObject::Create("PlayerTruck");
        truck->AddComponent<PlayerDead>();
        truck->AddComponent<SelfRighting>()->secondsOnSide = 3.5;
        // Two seconds of play put game_seconds above the 1.9 checked below, with a little slack
        // for where the log starts and stops counting.
        RunFor(2.f);
        // A panel up without its flag is not an outcome yet.
        reg->ui.gameWinPanel->SetActive(true);
        RunFrames(2);
        ASSERT_TRUE(log->Records().empty());
        reg->ui.gameWinPanel->SetActive(false);
        if (std::string(c.outcome) == "win") {
            state->isLevelWinCalledFlag = true;
            reg->ui.gameWinPanel->SetActive(true);
        } else {
            // A lost match's truck may be gone before the loss is decided; its time is kept.
            Destroy(truck);
            // These frames pass with the truck gone and the match still undecided, so the 3.5
            // seconds on its side must have been remembered from earlier frames.
            RunFrames(2);
            state->isLevelFailedCalledFlag = true;
            reg->ui.gameOverPanel->SetActive(true);
        }
        // The flag and panel stay up for all 30 frames, so a log that did not remember the outcome
        // would add a record in each of them.
        RunFrames(30);
        ASSERT_EQ(log->Records().size(), 1u);
        const MatchRecord& r = log->Records()[0];
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.level, 1);
        EXPECT_EQ(r.truck, 1);
        EXPECT_EQ(r.kills, 3);
        EXPECT_EQ(r.target, state->totalEnimiesToKill);
        EXPECT_EQ(r.coins_before, 400);
        EXPECT_EQ(r.coins_after, 2900);
        EXPECT_EQ(r.stunts, 2);
        EXPECT_EQ(r.stunt_coins, 170);
        EXPECT_GT(r.game_seconds, 1.9);
        EXPECT_DOUBLE_EQ(r.seconds_on_side, 3.5);
        const auto j = nlohmann::json::parse(log->RecordsJson());
        ASSERT_EQ(j.size(), 1u);
        // Only the presence of the keys is checked in the JSON; the values were compared on the
        // record above.
        for (const char* key : {"mode", "level", "truck", "outcome", "kills", "target", "coins_before", "coins_after",
                                "stunts", "stunt_coins", "game_seconds", "seconds_on_side"})
            EXPECT_TRUE(j[0].contains(key)) << key;
        EXPECT_FALSE(E().App().QuitRequested());
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MatchLogOutcome, testing::Values(Decided{"win", 0}, Decided{"fail", 1}));

TEST_F(MatchLogTest, TheRunEndsWhenTheWantedNumberOfMatchesIsDecided) {
    MatchLog::Begin(1);
    StartMatch(0);
    RunFrames(2);
    // Checked after the match has begun but before its outcome, so the quit seen at the end is
    // caused by the decided match and not by Begin.
    EXPECT_FALSE(E().App().QuitRequested());
    state->isLevelFailedCalledFlag = true;
    reg->ui.gameOverPanel->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(E().App().QuitRequested());
}

TEST_F(MatchLogTest, TheBotFiresOnlyAtWhatIsLinedUpAndPressesOnAfterTheOutcome) {
    AutoplayBot* bot = AutoplayBot::Begin();
    StartMatch(0);
    RunFrames(2);
    ASSERT_TRUE(reg->player);
    GameObject* truck = reg->player.Get();
    // The truck stands at the origin unrotated, so each spot below is also the enemy's offset as
    // seen from the truck, with +z straight ahead.
    truck->transform().SetPosition({0.f, 0.f, 0.f});
    truck->transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->SetTag("Enemy");
    reg->enemiesCarContainer.push_back(enemy);
    struct Spot {
        glm::vec3 at;
        bool bullets, missiles;
    };
    // At 40 ahead both weapons fire, at 80 only missiles, so the bullet range ends between the
    // two. The spot at (30, 30) is about 42 away, within missile range, but 45 degrees off the
    // nose, so neither fires. The last spot is near but behind.
    for (const Spot s : {Spot{{0.f, 0.f, 40.f}, true, true}, Spot{{0.f, 0.f, 80.f}, false, true},
                         Spot{{30.f, 0.f, 30.f}, false, false}, Spot{{0.f, 0.f, -20.f}, false, false}}) {
        enemy->transform().SetPosition(s.at);
        // Gives the bot time to notice the move and set both flags again; values from the previous
        // spot would otherwise be read.
        RunFor(0.6f);
        EXPECT_EQ(state->ShootBulletInputFlag, s.bullets) << s.at.x << "," << s.at.z;
        EXPECT_EQ(state->ShootMissileInputFlag, s.missiles) << s.at.x << "," << s.at.z;
    }
    // A game-over panel: the bot retries after a short look, and only once.
    state->isLevelFailedCalledFlag = true;
    reg->ui.gameOverPanel->SetActive(true);
    // Half a delay must leave the truck active, and a further whole delay must see the retry done,
    // so the retry has to fall between 0.5 and 1.5 times panelDelay after the panel appears.
    RunFor(bot->panelDelay * 0.5f);
    EXPECT_TRUE(truck->ActiveSelf());
    RunFor(bot->panelDelay);
    EXPECT_FALSE(truck->ActiveSelf()) << "btnRetry deactivates the player truck";
}

// The survival panel is an outcome once it has counted the run up: the record and the bot's retry
// both wait for its buttons, so a run that ends on it ends on the finished count.
TEST_F(MatchLogTest, OnTheSurvivalPanelTheRecordAndTheRetryWaitForTheCount) {
    GameObject* panel = GameObject::Create("gameOverPanelSurvivalMode");
    // Hidden until the kills and the fail flag are set, so the count-up runs on the finished
    // match's numbers.
    panel->SetActive(false);
    auto* count = panel->AddComponent<LevelFailControllerSurvivalMode>();
    GameObject* retry = GameObject::Create("btnRetry", panel);
    // The retry button is handed to the counter as an object to disable, which ties the button's
    // return to the end of the count.
    count->oobjectsToDisable = {retry};
    reg->ui.gameOverPanelSurvivalMode = panel;
    MatchLog* log = MatchLog::Begin(1);
    AutoplayBot* bot = AutoplayBot::Begin();
    StartMatch(LevelController::SurvivalMode);
    RunFrames(2);
    GameObject* truck = reg->player.Get();
    ASSERT_NE(truck, nullptr);
    state->enemiesKilled = 12;
    state->isLevelFailedCalledFlag = true;
    panel->SetActive(true);
    RunFor(1.f);
    EXPECT_TRUE(log->Records().empty()) << "still counting";
    EXPECT_FALSE(E().App().QuitRequested());
    // A second, then 15 kill steps and 16 score steps of two frames each.
    RunFor(1.1f);
    ASSERT_TRUE(count->Finished());
    ASSERT_EQ(log->Records().size(), 1u);
    EXPECT_EQ(log->Records()[0].outcome, "fail");
    EXPECT_EQ(log->Records()[0].kills, 12);
    EXPECT_TRUE(E().App().QuitRequested());
    // The record and the quit request come as soon as the count is done, but the retry waits a
    // further panelDelay, so here the truck must still be active.
    EXPECT_TRUE(truck->ActiveSelf()) << "the bot has only just seen the buttons";
    RunFor(bot->panelDelay + 0.1f);
    EXPECT_FALSE(truck->ActiveSelf()) << "then it retries";
}

}  // namespace

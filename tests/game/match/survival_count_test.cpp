// The survival game-over panel: kills and score (kills × 150) count up in game time from a second
// after the panel opens, with the buttons hidden until both have arrived; nothing is paid.
#include "support/engine_fixture.h"

#include "game/match/game_state_handler.h"
#include "game/match/modes/level_fail_controller_survival_mode.h"
#include "game/progress/data_container.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A binary fraction, so two frames are exactly the two-frame wait.
constexpr float kDt = 1.f / 64.f;

class SurvivalCountTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        using engine::GameObject;
        state = GameObject::Create("GameState")->AddComponent<GameStateHandler>();
        wallet = GameObject::Create("Wallet")->AddComponent<Data_Container>();
        GameObject* root = GameObject::Create("gameOverPanelSurvivalMode");
        root->SetActive(false);
        panel = root->AddComponent<LevelFailControllerSurvivalMode>();
        kills = GameObject::Create("Kills", root)->AddComponent<engine::Text>();
        score = GameObject::Create("Score", root)->AddComponent<engine::Text>();
        kills->SetText("-");
        score->SetText("-");
        panel->killsText = kills;
        panel->totalRewardText = score;
        for (const char* name : {"btnRetry", "btnMainMenu"}) {
            buttons.push_back(GameObject::Create(name, root));
            panel->oobjectsToDisable.push_back(buttons.back());
        }
    }

    bool ButtonsShown() const {
        for (engine::GameObject* b : buttons)
            if (!b->ActiveSelf()) return false;
        return true;
    }

    // Each text's shown values in order, as (value, frames shown) runs, and the frame the buttons
    // came back on (counted from the panel's opening), until the count ends.
    struct Watch {
        std::vector<std::pair<std::string, int>> kills, score;
        int buttonsBackAt = -1;
    };
    static void Add(std::vector<std::pair<std::string, int>>& runs, const std::string& shown) {
        if (!runs.empty() && runs.back().first == shown)
            ++runs.back().second;
        else
            runs.emplace_back(shown, 1);
    }
    Watch Open(int enemiesKilled) {
        state->enemiesKilled = enemiesKilled;
        panel->gameObject()->SetActive(true);
        Watch w;
        for (int frame = 1; frame <= 64 * 30 && w.buttonsBackAt < 0; ++frame) {
            RunFrames(1, kDt);
            if (ButtonsShown()) w.buttonsBackAt = frame;
            // Before the first second only the panel's own text stands there.
            if (kills->text() != "-") Add(w.kills, kills->text());
            if (score->text() != "-") Add(w.score, score->text());
        }
        return w;
    }
    static std::vector<std::string> Values(const std::vector<std::pair<std::string, int>>& runs) {
        std::vector<std::string> v;
        for (const auto& r : runs) v.push_back(r.first);
        return v;
    }
    static std::vector<std::string> Steps(long long from, long long step, long long to) {
        std::vector<std::string> v;
        for (long long x = from; x <= to; x += step) v.push_back(std::to_string(x));
        return v;
    }

    GameStateHandler* state = nullptr;
    Data_Container* wallet = nullptr;
    LevelFailControllerSurvivalMode* panel = nullptr;
    engine::Text* kills = nullptr;
    engine::Text* score = nullptr;
    std::vector<engine::GameObject*> buttons;
};

TEST_F(SurvivalCountTest, KillsAndScoreCountUpToTheirEnds) {
    struct Case {
        int kills;
        std::vector<std::string> killValues, scoreValues;
        // Frames each of the first kill values stands (two per step it lasts).
        std::vector<int> firstKillRuns;
        int ticks;  // one soft click per counted step shown
    };
    const Case cases[] = {
        {0, {"0"}, {"0"}, {}, 1},
        {30, Steps(0, 2, 30), Steps(0, 300, 4500), {2, 2, 2}, 30},
        // Multiples of 7/15 truncated: 0, 0, 0, 1, 1, 2, ...
        {7, Steps(0, 1, 7), Steps(0, 70, 1050), {6, 4, 4}, 30},
        {1, {"0", "1"}, Steps(0, 10, 150), {30}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kills << " kills");
        kills->SetText("-");
        score->SetText("-");
        const int wallet0 = wallet->Coins();
        pkg::fx::SoundEffects::ClearHistory();
        const Watch w = Open(c.kills);
        EXPECT_EQ(Values(w.kills), c.killValues);
        EXPECT_EQ(Values(w.score), c.scoreValues);
        for (size_t i = 0; i < c.firstKillRuns.size(); ++i) EXPECT_EQ(w.kills.at(i).second, c.firstKillRuns[i]) << i;
        EXPECT_TRUE(panel->Finished());
        EXPECT_EQ(panel->Kills(), c.kills);
        EXPECT_EQ(panel->Score(), 150LL * c.kills);
        EXPECT_EQ(wallet->Coins(), wallet0) << "the score is shown, not paid";
        EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("Tally"), c.ticks);
        EXPECT_EQ(pkg::fx::SoundEffects::PlayCount("TallyDone"), 1) << "and one chime when it has arrived";
        panel->gameObject()->SetActive(false);
    }
}

TEST_F(SurvivalCountTest, ButtonsHideWhileCountingAndComeBackAtTheEnd) {
    struct Case {
        int kills;
        int buttonsBackAt;  // frames of 1/64 s after opening
    };
    // One second, then two frames a step: no kill steps and one score wait for 0 kills; 15 kill
    // steps, the score's 0 and 15 steps for 30.
    for (const Case& c : {Case{0, 64 + 2}, Case{30, 64 + 2 * 15 + 2 + 2 * 15}}) {
        SCOPED_TRACE(testing::Message() << c.kills << " kills");
        panel->gameObject()->SetActive(false);
        for (engine::GameObject* b : buttons) b->SetActive(true);
        state->enemiesKilled = c.kills;
        panel->gameObject()->SetActive(true);
        for (engine::GameObject* b : buttons) EXPECT_FALSE(b->ActiveSelf());
        int frame = 0;
        while (!ButtonsShown() && frame < 64 * 30) {
            RunFrames(1, kDt);
            ++frame;
        }
        EXPECT_EQ(frame, c.buttonsBackAt);
    }
}

TEST_F(SurvivalCountTest, TheCountRunsWhateverTheClockWasLeftAt) {
    for (float scale : {0.f, 0.01f, 0.3f}) {
        SCOPED_TRACE(scale);
        panel->gameObject()->SetActive(false);
        engine::Time::SetTimeScale(scale);
        kills->SetText("-");
        const Watch w = Open(4);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
        EXPECT_EQ(kills->text(), "4");
        EXPECT_EQ(score->text(), "600");
        EXPECT_GT(w.buttonsBackAt, 0);
    }
    // Something that slows the clock during the first second is overruled when the count starts.
    panel->gameObject()->SetActive(false);
    state->enemiesKilled = 2;
    panel->gameObject()->SetActive(true);
    RunFrames(32, kDt);
    engine::Time::SetTimeScale(0.5f);
    RunFrames(64, kDt);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

}  // namespace

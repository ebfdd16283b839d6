/*
 * Plays the survival results as one coroutine. Enabling the panel resets the time scale, hides the
 * buttons and starts CountUp, which counts the kills, then the score, and finally brings the
 * buttons back. The waits run in game time, so the time scale must not be 0 while it counts.
 */
#include "game/match/modes/level_fail_controller_survival_mode.h"

#include "game/match/game_state_handler.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

#include <string>

namespace {

void Show(const engine::Ref<engine::Text>& t, long long value) {
    if (engine::Text* x = t.Get()) x->SetText(std::to_string(value));
}

// Two frames at the pace of the current one.
engine::WaitAwaiter TwoFrames() { return engine::Wait(2.f * engine::Time::DeltaTime()); }

}  // namespace

void LevelFailControllerSurvivalMode::OnEnable() {
    engine::Time::SetTimeScale(1.f);
    ShowButtons(false);
    m_finished = false;
    StartRoutine(CountUp());
}

void LevelFailControllerSurvivalMode::ShowButtons(bool on) {
    for (const auto& o : oobjectsToDisable)
        if (engine::GameObject* g = o.Get()) g->SetActive(on);
}

engine::Routine LevelFailControllerSurvivalMode::CountUp() {
    engine::Time::SetTimeScale(1.f);
    co_await engine::Wait(kStartDelay);

    // Whatever set the clock meanwhile, the count runs in game time.
    engine::Time::SetTimeScale(1.f);
    const GameStateHandler* state = GameStateHandler::Instance();
    // Read once after the delay, so the count heads for a fixed number; without a match state it
    // is 0.
    m_kills = state ? state->enemiesKilled : 0;
    m_counter = 0.f;
    const float kills = static_cast<float>(m_kills);
    while (m_counter < kills) {
        Show(killsText, static_cast<long long>(m_counter));
        pkg::fx::SoundEffects::Play("Tally");
        co_await TwoFrames();
        // Steps are fractional and the display cuts them off: 30 kills rise by 2 a step, while 7
        // rise by about 0.47 and show 0, 0, 0, 1.
        m_counter += kills / static_cast<float>(kSteps);
    }
    // The loop ends without showing its last value, so the exact total is written here; with 0
    // kills this is the only write.
    Show(killsText, m_kills);

    // 64 bits: the score of a long run never wraps.
    m_score = static_cast<long long>(m_kills) * kScorePerKill;
    m_counter = 0.f;
    Show(totalRewardText, 0);
    pkg::fx::SoundEffects::Play("Tally");
    co_await TwoFrames();
    // With a score of 0 the text already shows its end value and the count is skipped.
    if (m_score > 0) {
        const float score = static_cast<float>(m_score);
        for (;;) {
            // Adds before showing, because 0 is already on display: 10 kills score 1500, so the
            // next value is 100.
            m_counter += score / static_cast<float>(kSteps);
            if (m_counter < score) {
                Show(totalRewardText, static_cast<long long>(m_counter));
                pkg::fx::SoundEffects::Play("Tally");
                co_await TwoFrames();
            } else {
                // Shows the integer score rather than the float counter, so rounding in the steps
                // can't alter the final number.
                Show(totalRewardText, m_score);
                co_await TwoFrames();
                break;
            }
        }
    }

    ShowButtons(true);
    pkg::fx::SoundEffects::Play("TallyDone");
    m_finished = true;
}

/*
 * Carries the rules of the career fight and keeps no state of its own. Begin arranges the HUD bars
 * and names the level to load, EndIntro shows the HUD, and each dead enemy is reported to the
 * controller, which keeps the count.
 */
#include "game/match/modes/career_mode.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/modes/mode_ui.h"
#include "game/world/damage_manager.h"
#include "game/world/enemy_dead_ai.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"

std::string CareerMode::Begin(GameController& /*gc*/, GameObjectsContainer& reg, int level) const {
    ShowEnemyBar(reg.ui);
    const std::vector<std::string>& levels = reg.prefabsContainer.careerModeLevels;
    // The cast turns a negative level into a huge number, so one comparison covers both ends: with
    // 10 levels, 10 and -1 both end in the empty string below.
    if (static_cast<size_t>(level) < levels.size()) return levels[static_cast<size_t>(level)];
    engine::Log::Error("No career level {} in a catalogue of {}", level, levels.size());
    return {};
}

void CareerMode::EndIntro(GameController& /*gc*/, GameObjectsContainer& reg) const {
    mode_ui::SetActive(reg.ui.gamePlayHud, true);
}

void CareerMode::EnemyDead(GameController& gc, DamageManager& enemy) const {
    // OnDead listeners run before the kill is counted; an enemy without the component is still
    // counted.
    if (EnemyDeadAI* ai = enemy.GetComponent<EnemyDeadAI>()) ai->OnDead.Invoke();
    gc.EnemyKilled();
}

void CareerMode::ShowGameOver(GameController& gc, const UI& ui) const {
    mode_ui::SetActive(ui.gameOverPanel, true);
    gc.SetTimeScale(0.f);
}

void CareerMode::ShowEnemyBar(const UI& ui) {
    mode_ui::SetActive(ui.enemyBar, true);
    mode_ui::SetParentActive(ui.timerText, false);
    mode_ui::SetParentActive(ui.flagsCountText, false);
}

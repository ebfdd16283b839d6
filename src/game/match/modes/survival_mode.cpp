/*
 * Starts a survival match by showing the enemy bar and naming the survival template, whatever the
 * stored level, and ends a failed one on its own panel.
 */
#include "game/match/modes/survival_mode.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/modes/mode_ui.h"

std::string SurvivalMode::Begin(GameController& /*gc*/, GameObjectsContainer& reg, int /*level*/) const {
    ShowEnemyBar(reg.ui);
    return reg.prefabsContainer.survivalMode;
}

void SurvivalMode::ShowGameOver(GameController& gc, const UI& ui) const {
    mode_ui::SetActive(ui.gameOverPanelSurvivalMode, true);
    gc.SetTimeScale(1.f);
}

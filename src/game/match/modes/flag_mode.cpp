/*
 * Carries the rules of the flag match. Begin swaps the HUD bars and starts the countdown, EndIntro
 * stops time behind the info panel, and a dead opponent is switched off and announced so that
 * FlagModeHandler can bring it back.
 */
#include "game/match/modes/flag_mode.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/modes/flag_mode_handler.h"
#include "game/match/modes/mode_ui.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

#include <algorithm>

std::string FlagMode::Begin(GameController& gc, GameObjectsContainer& reg, int /*level*/) const {
    const UI& ui = reg.ui;
    mode_ui::SetActive(ui.enemyBar, false);
    mode_ui::SetParentActive(ui.timerText, true);
    mode_ui::SetParentActive(ui.flagsCountText, true);
    // Set before the timer starts, because FlagModeHandler takes a timeLeft of 0 or less for a
    // finished match.
    gc.timeLeft = PlayerPrefsHandler::FlagModeTime();
    gc.StartFlagTimer();
    return reg.prefabsContainer.flagsMode;
}

void FlagMode::EndIntro(GameController& gc, GameObjectsContainer& reg) const {
    // What the options screen chose: the match's length and how many cars race.
    if (engine::Text* t = reg.ui.flagsInfoText.Get()) {
        // The stored number includes the player: 4 means 3 rivals. The lower bound keeps a stored
        // 0 from showing as -1.
        const int rivals = std::max(0, PlayerPrefsHandler::FlagModeOpponents() - 1);
        t->SetText(gc.FlagTimeText(PlayerPrefsHandler::FlagModeTime()) + "   ·   " + std::to_string(rivals) +
                   (rivals == 1 ? " RIVAL" : " RIVALS"));
    }
    mode_ui::SetActive(reg.ui.infoPanel, true);
    gc.SetTimeScale(0.f);
}

void FlagMode::EnemyDead(GameController& gc, DamageManager& enemy) const {
    // Deactivated before the events go out, since the respawn recognises a dead car by its being
    // inactive.
    enemy.gameObject()->SetActive(false);
    gc.onFlagModeEnemyDead.Invoke();
    if (FlagModeHandler* handler = FlagModeHandler::Instance()) handler->onEnemyDead.Invoke();
}

void FlagMode::ShowGameOver(GameController& gc, const UI& ui) const {
    mode_ui::SetActive(ui.gameOverPanel, true);
    gc.SetTimeScale(0.f);
}

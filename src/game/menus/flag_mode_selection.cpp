/*
 * Steps the match length and the opponent count between fixed limits, redraws the changed label,
 * and stores both only when Select confirms them. Back stores nothing, but the edited values stay
 * in the fields, since Start resets them only once.
 */
#include "game/menus/flag_mode_selection.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/progress/player_prefs_handler.h"

#include <fmt/format.h>

// 150 seconds gives 150 / 60 = 2 and 150 % 60 = 30, so "02:30".
std::string FlagModeSelection::FormatTime(int seconds) { return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60); }

void FlagModeSelection::Start() {
    // Always opens at the defaults the first time, whatever was stored last visit.
    opponentsCount = kMinOpponents;
    timeCount = kMinTime;
    ShowTime();
    ShowOpponents();
}

void FlagModeSelection::ShowTime() {
    if (engine::Text* t = timerText.Get()) t->SetText(FormatTime(timeCount));
}

void FlagModeSelection::ShowOpponents() {
    if (engine::Text* t = opponentsText.Get()) t->SetText(std::to_string(opponentsCount));
}

void FlagModeSelection::IncreaseTimer() {
    // Testing before the step is enough because the range is a whole number of steps: 120 + 16 *
    // 30 = 600, so 570 goes to 600 and stops there.
    if (timeCount < kMaxTime) {
        timeCount += kTimeStep;
        ShowTime();
    }
}

void FlagModeSelection::DecreaseTimer() {
    if (timeCount > kMinTime) {
        timeCount -= kTimeStep;
        ShowTime();
    }
}

void FlagModeSelection::IncreaseOpponents() {
    if (opponentsCount < kMaxOpponents) {
        ++opponentsCount;
        ShowOpponents();
    }
}

void FlagModeSelection::DecreaseOpponents() {
    if (opponentsCount > kMinOpponents) {
        --opponentsCount;
        ShowOpponents();
    }
}

void FlagModeSelection::Select() {
    if (engine::GameObject* v = vehicleSelection.Get()) v->SetActive(true);
    gameObject()->SetActive(false);
    PlayerPrefsHandler::SetFlagModeTime(timeCount);
    PlayerPrefsHandler::SetFlagModeOpponents(opponentsCount);
}

void FlagModeSelection::Back() {
    if (engine::GameObject* m = modeSelection.Get()) m->SetActive(true);
    gameObject()->SetActive(false);
}

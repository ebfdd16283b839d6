#include "game/menus/environment_selection_ui_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/player_prefs_handler.h"

void EnvironmentSelectionUiController::Refresh() {
    for (size_t e = 0; e < levelsCount.size(); ++e) {
        const int env = static_cast<int>(e);
        if (env >= 1) {
            const bool open = PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(env - 1) > 3;
            if (e < environmentSelectionBtns.size())
                if (engine::Button* b = environmentSelectionBtns[e].Get()) b->SetInteractable(open);
            if (e - 1 < lockImages.size())
                if (engine::GameObject* lock = lockImages[e - 1].Get()) lock->SetActive(!open);
        }
        if (engine::Text* t = levelsCount[e].Get())
            t->SetText(std::to_string(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(env) - 1) + "/" +
                       std::to_string(kLevelsPerEnvironment));
    }
}

#include "game/menus/environment_selection_ui_controller.h"

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progress/player_prefs_handler.h"

#include <algorithm>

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
        // The counter runs one past the levels done (21 with all 20 won); anything beyond, or below
        // 1, is a bad stored value and still shows 0 to 20.
        const int counter = PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(env);
        const int done = std::clamp(counter, 1, kLevelsPerEnvironment + 1) - 1;
        if (engine::Text* t = levelsCount[e].Get())
            t->SetText(std::to_string(done) + "/" + std::to_string(kLevelsPerEnvironment));
    }
}

/*
 * Keeps achievement progress as two stored flags per number and shows it on a panel that takes the
 * place of the main menu and time manager panels. Marking and checking are static and need no
 * instance, so they work without the panel.
 */
#include "game/menus/achievements_manager.h"

#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/menus/menu_click.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

void AchievementsManager::Mark(int n) {
    if (engine::Prefs::GetInt(ClaimedKey(n), 0) == 0) engine::Prefs::SetInt(AvailableKey(n), 1);
}

bool AchievementsManager::Earned(int n) {
    // Either flag is enough, so an achievement whose claimed flag is set still shows as earned.
    return engine::Prefs::GetInt(AvailableKey(n), 0) != 0 || engine::Prefs::GetInt(ClaimedKey(n), 0) != 0;
}

void AchievementsManager::OpenAchievementsPanel() {
    menu_click::Play();
    Show(timeManagerPanel, false);
    Show(mainMenuPanel, false);
    Show(achievementPanel, true);
    Refresh();
}

void AchievementsManager::CloseAchievementsPanel() {
    menu_click::Play();
    Show(timeManagerPanel, true);
    Show(mainMenuPanel, true);
    Show(achievementPanel, false);
}

void AchievementsManager::Refresh() {
    for (size_t k = 0; k < rows.size(); ++k) {
        // Rows count from 0 and achievements from 1, so rows[0] shows achievement 1.
        const bool earned = Earned(static_cast<int>(k) + 1);
        Show(rows[k].earnedMark, earned);
        if (engine::Text* t = rows[k].stateText.Get()) t->SetText(earned ? "EARNED" : "LOCKED");
    }
}

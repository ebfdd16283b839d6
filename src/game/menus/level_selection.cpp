/*
 * Derives the whole row from one stored unlock count: CheckUnlockLevels recomputes locks,
 * highlight, selection and scroll on each enable, and can be called again from outside when the
 * count changes. SelectLevel then changes just the stored level and the highlight, and Play reads
 * that level back for the analytics event.
 */
#include "game/menus/level_selection.h"

#include "game/menus/achievements_manager.h"

#include "game/engagement/game_analytics_controller.h"

#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/loading/scene_loader.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_click.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/constants.h"

namespace {

engine::GameObject* Child(engine::Button* b, int index) {
    if (!b || b->transform().ChildCount() <= index) return nullptr;
    return b->transform().GetChild(index)->gameObject();
}

}  // namespace

void LevelSelection::SelectLevel(int i) {
    PlayerPrefsHandler::SetSelectedLevel(i);
    ShowHighlight(i);
    menu_click::Play();
}

void LevelSelection::Play() {
    if (GameAnalyticsController* ga = GameAnalyticsController::Instance()) ga->LevelStartEvent(PlayerPrefsHandler::SelectedMode(), 0, PlayerPrefsHandler::SelectedLevel());
    MainMenu* menu = MainMenu::Instance();
    if (SceneLoader* loader = menu ? menu->loadingPanel.Get() : nullptr) {
        // Set before the loader's object is activated, so the name is in place when its enable
        // code runs.
        loader->sceneName_s = Constants::gamePlayName;
        engine::Time::SetTimeScale(1.f);
        loader->gameObject()->SetActive(true);
    }
    menu_click::Play();
}

void LevelSelection::Back() {
    if (engine::GameObject* v = vehicleSelectionPanel.Get()) v->SetActive(true);
    gameObject()->SetActive(false);
    menu_click::Play();
}

void LevelSelection::CheckUnlockLevels() {
    const int unlocked = PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv();
    for (size_t k = 0; k < levelButtons.size(); ++k) {
        engine::Button* b = levelButtons[k].Get();
        if (!b) continue;
        // Buttons count from 0, so an unlock count of 4 opens buttons 0 to 3.
        const bool open = static_cast<int>(k) < unlocked;
        b->SetInteractable(open);
        if (engine::GameObject* lock = Child(b, kLockChild)) lock->SetActive(!open);
    }
    // A refresh while the row is still popping in starts it over rather than running two at once.
    if (m_popIn) StopRoutine(m_popIn);
    m_popIn = {};
    // Refreshed while hidden, the row gets no pop-in; the next enable comes through here again and
    // starts it.
    if (gameObject()->ActiveInHierarchy()) m_popIn = StartRoutine(PopIn());
    if (unlocked > 3) {
        AchievementsManager::Mark(4);
        if (unlocked > 13) AchievementsManager::Mark(6);
    }
    // The selection is an index, hence the count less one, and it replaces an earlier choice on
    // every refresh. The scroll below uses the same count: 1 puts the row at 0, 4 puts it at 372 -
    // 1488 = -1116.
    PlayerPrefsHandler::SetSelectedLevel(unlocked - 1);
    ShowHighlight(PlayerPrefsHandler::SelectedLevel());
    if (engine::RectTransform* row = content.Get())
        row->SetAnchoredPosition({kRowStep - kRowStep * static_cast<float>(unlocked), row->AnchoredPosition().y});
}

void LevelSelection::ShowHighlight(int selected) {
    for (size_t k = 0; k < levelButtons.size(); ++k)
        if (engine::GameObject* h = Child(levelButtons[k].Get(), kHighlightChild))
            h->SetActive(static_cast<int>(k) == selected);
}

void LevelSelection::SetScale(float s) {
    for (auto& ref : levelButtons)
        if (engine::Button* b = ref.Get()) b->transform().SetLocalScale(glm::vec3(s));
}

// The scale runs from 0 to 1.1, then 1.2 down to 0.9, then 0.8 and 0.9, and settles at 1: 20
// steps, each followed by `wait`.
engine::Routine LevelSelection::PopIn() {
    float s = 0.f;
    for (int i = 0; i < 12; ++i) {
        SetScale(s);
        s += 0.1f;
        co_await engine::Wait(wait);
    }
    for (int i = 0; i < 4; ++i) {
        SetScale(s);
        s -= 0.1f;
        co_await engine::Wait(wait);
    }
    for (int i = 0; i < 2; ++i) {
        SetScale(s);
        s += 0.1f;
        co_await engine::Wait(wait);
    }
    for (int i = 0; i < 2; ++i) {
        // Set outright rather than taken from s, whose repeated 0.1 steps gather rounding error.
        SetScale(1.f);
        co_await engine::Wait(wait);
    }
}

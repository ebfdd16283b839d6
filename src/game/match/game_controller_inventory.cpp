// The gameplay controller's side of the match inventory.
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"

#include "engine/core/game_object.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// Slow enough to shop in peace, not stopped, so the world still breathes behind the panel.
constexpr float kInventoryTimeScale = 0.01f;

}  // namespace

void GameController::OpenInventoryPannel() {
    // Its crawl would hold the outcome's sequence, and closing it would undo the outcome's clock.
    if (const GameStateHandler* s = GameStateHandler::Instance(); s && s->OutcomeDecided()) return;
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) {
        SetActive(reg->ui.inventoryPannel, true);
        SetActive(reg->ui.gamePlayHud, false);
    }
    SetTimeScale(kInventoryTimeScale);
}

void GameController::CloseInventoryPannel() {
    UpdateCoins(0);
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) {
        SetActive(reg->ui.inventoryPannel, false);
        SetActive(reg->ui.gamePlayHud, true);
    }
    SetTimeScale(1.f);
}

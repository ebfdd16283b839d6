// The gameplay controller's side of damage and kills: the health bar, the near-death offer and the
// kill count.
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/level_controller.h"
#include "game/match/hud/damage_value_particle.h"
#include "game/match/modes/match_mode.h"
#include "game/world/damage_manager.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/core/random.h"
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <string>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

}  // namespace

void GameController::UpdateHealthSlider() {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const DamageManager* dm = reg->Player_Damage_Component();
    engine::Image* bar = reg->ui.healthImage.Get();
    if (!dm || !bar || dm->maxHP == 0) return;
    bar->SetFillAmount(dm->HP / static_cast<float>(dm->maxHP));
}

void GameController::IsNearToDieDangerHealthZone() {
    GameStateHandler* state = GameStateHandler::Instance();
    // A started win owns the clock; an offer now would hold it for the countdown and then undo
    // its slow motion.
    if (!state || state->recoveryHealthPanelPopUpFlag || state->isLevelWinCalledFlag) return;
    state->recoveryHealthPanelPopUpFlag = true;
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) {
        SetActive(reg->ui.recoverHealthPannel, true);
        SetActive(reg->ui.playerControlsPanel, false);
        SetActive(reg->ui.indicationCanvas, false);
    }
    SetTimeScale(0.01f);
    onNearDeath.Invoke();
}

void GameController::EnemyKilled() {
    // Free drive has no kill count and nothing to win (the P test key lands here too).
    if (freeDrive) return;
    GameStateHandler* state = GameStateHandler::Instance();
    if (!state) return;
    ++state->enemiesKilled;
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const std::string count = std::to_string(state->enemiesKilled);
    for (const auto& t : {reg->ui.totalKillText, reg->ui.killPopUpText})
        if (engine::Text* x = t.Get()) x->SetText(count);
    SetActive(reg->ui.killPopUp, true);
    LevelController* lc = reg->levelController.Get();
    if (lc && lc->CheckLevelWinCondition()) LevelWin();
}

void GameController::PlayerDead(DamageManager& /*player*/) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    LevelController* lc = reg ? reg->levelController.Get() : nullptr;
    if (lc && lc->CheckLevelFailCondition()) LevelFail();
}

void GameController::EnemyDead(DamageManager& enemy) { StoredModeRules().EnemyDead(*this, enemy); }

bool GameController::KeepsDeadVehicles() const { return StoredModeRules().KeepsDeadVehicles(); }

void GameController::PlayDamageValueParticles(const glm::vec3& position) {
    onDamageValue.Invoke(position);
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg || reg->ui.damageValueParticles.empty()) return;
    // The chase camera's view is what the player sees; the registry's main camera stands in.
    const engine::Camera* cam = nullptr;
    if (const TPSMonsterTruckCamera* chase = reg->chaseCamera.Get()) cam = chase->cam.Get();
    if (!cam) cam = reg->mainCamera.Get();
    if (!cam) return;
    const auto& list = reg->ui.damageValueParticles;
    const int pick = engine::Random::Global().Range(0, static_cast<int>(list.size()));
    engine::GameObject* fx = list[static_cast<size_t>(pick)].Get();
    DamageValueParticle* number = fx ? fx->GetComponent<DamageValueParticle>() : nullptr;
    // A point behind the camera has no place on screen.
    if (number && number->PlaceAtWorldPoint(*cam, position)) number->Play();
}

/*
 * Pays out a fixed bundle of consumables when the panel is claimed. Enabling the panel hides the
 * gameplay HUD. A claim raises the stored counts before the match controller redraws its shooting,
 * health and nitro buttons, then starts a routine that closes the panel after a delay.
 */
#include "game/match/health/reward_pannel_controller.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

}  // namespace

void RewardPannelController::OnEnable() {
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) SetActive(reg->ui.gamePlayHud, false);
}

void RewardPannelController::ClaimPannel() {
    using P = PlayerPrefsHandler;
    // Saturating: a long-lived save must not wrap its counts negative.
    P::SetHealthCount(Data_Container::SaturatingAdd(P::HealthCount(), kHealthKits));
    P::SetMissileCount(Data_Container::SaturatingAdd(P::MissileCount(), kMissiles));
    P::SetBulletCount(Data_Container::SaturatingAdd(P::BulletCount(), kBullets));
    P::SetNosCount(Data_Container::SaturatingAdd(P::NosCount(), kNos));
    SetActive(confetiObject, true);
    // The button goes away at once, so it cannot be pressed again for a second payout during the
    // closing delay.
    SetActive(claimButton, false);
    if (GameController* gc = GameController::Instance()) {
        gc->UpdateShootingButtonsUi();
        gc->UpdateHealthButtonUi();
        gc->UpdateNOSButtonUi();
    }
    StartRoutine(CloseAfterClaim());
}

engine::Routine RewardPannelController::CloseAfterClaim() {
    co_await engine::Wait(kCloseDelay);
    // Full speed again, also in the middle of the win's slow motion.
    engine::Time::SetTimeScale(1.f);
    // OnEnable does not restore these two, so they are reset here to make the next showing start
    // claimable.
    SetActive(claimButton, true);
    SetActive(confetiObject, false);
    gameObject()->SetActive(false);
}

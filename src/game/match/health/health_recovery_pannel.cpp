#include "game/match/health/health_recovery_pannel.h"

#include "game/ads/applovin_ads_controller.h"
#include "game/ads/show_ads_controller.h"
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

#include <string>

namespace {

// What the raise leaves the clock at: nearly stopped, so the hit that raised the offer settles.
constexpr float kRaisedTimeScale = 0.01f;

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

// Back to the match: the panel away, the controls and indicators back, time running.
void CloseOffer(GameStateHandler* state) {
    if (state) state->recoveryHealthPanelPopUpFlag = false;
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) {
        SetActive(reg->ui.recoverHealthPannel, false);
        SetActive(reg->ui.playerControlsPanel, true);
        SetActive(reg->ui.indicationCanvas, true);
    }
    engine::Time::SetTimeScale(1.f);
}

}  // namespace

void HealthRecoveryPannel::OnEnable() {
    engine::Time::SetTimeScale(0.f);
    SetActive(health3DModel, true);
    _time = kCountdownSeconds;
    ShowTime();
    StartRoutine(Countdown());
    StartRoutine(HoldTimeStill());
}

void HealthRecoveryPannel::OnDisable() { SetActive(health3DModel, false); }

void HealthRecoveryPannel::ShowTime() {
    if (engine::Text* t = timerText.Get()) t->SetText(std::to_string(_time));
}

engine::Routine HealthRecoveryPannel::Countdown() {
    // Real seconds: game time stands still while the offer is up.
    for (;;) {
        co_await engine::WaitReal(1.f);
        // The video asked for covers the game, which a phone pauses beneath it: the offer's
        // seconds do not run out while the player watches.
        if (ApplovinAdsController::AdCoversTheGame()) {
            co_await engine::Until([] { return !ApplovinAdsController::AdCoversTheGame(); });
            continue;
        }
        --_time;
        ShowTime();
        if (_time <= 0) {
            CancelHealthFill();
            co_return;
        }
    }
}

// The raise activates this panel and only then drops the clock to 0.01, after our OnEnable has
// stopped it. Stop it again a frame later, unless someone else has set the clock since.
engine::Routine HealthRecoveryPannel::HoldTimeStill() {
    co_await engine::NextFrame();
    if (engine::Time::TimeScale() == kRaisedTimeScale) engine::Time::SetTimeScale(0.f);
}

void HealthRecoveryPannel::ConfirmToWatchVideo() {
    Data_Container::currentRewardedAdId = kRewardId;
    if (ShowAdsController* ads = ShowAdsController::Instance()) ads->ShowRewardedAd();
}

void HealthRecoveryPannel::HealthRecoveryCallBack() {
    // The video pays for the kit the heal spends, so the count ends where it was (one short at the
    // very top, where the store takes no more).
    PlayerPrefsHandler::SetHealthCount(Data_Container::SaturatingAdd(PlayerPrefsHandler::HealthCount(), 1));
    if (GameController* gc = GameController::Instance()) gc->RecoverHealth();
    gameObject()->SetActive(false);
    GameStateHandler* state = GameStateHandler::Instance();
    // A win that started meanwhile has closed the offer and owns the clock.
    if (!state || !state->isLevelWinCalledFlag) CloseOffer(state);
}

void HealthRecoveryPannel::CancelHealthFill() {
    GameStateHandler* state = GameStateHandler::Instance();
    if (state && state->recoveryHealthPanelPopUpFlag) CloseOffer(state);
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    DamageManager* dm = reg ? reg->Player_Damage_Component() : nullptr;
    // At exactly 0 the truck drives on; only below 0 was the killing hit held back by the offer.
    if (dm && dm->HP < 0.f) dm->Dead();
}

#include "game/autoplay/autoplay_bot.h"

#include "game/ads/applovin_ads_controller.h"
#include "game/ads/consent.h"
#include "game/ads/internet_reachability.h"
#include "game/loading/scene_loader.h"
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"
#include "game/match/health/health_recovery_pannel.h"
#include "game/match/health/reward_pannel_controller.h"
#include "game/match/hud/player_drive_input.h"
#include "game/match/level_controller.h"
#include "game/match/modes/level_fail_controller_survival_mode.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menu.h"
#include "game/menus/vehicle_selection.h"
#include "game/menus/watch_video_store.h"
#include "packages/rewards/daily_rewards.h"
#include "engine/ui/button.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/world/constants.h"
#include "game/world/damage_manager.h"
#include "game/world/pickups/pick_up.h"
#include "game/world/stunts/perform_stunt_instance.h"

#include "engine/physics/collider.h"

#include "packages/ads/mediation_sdk.h"
#include "packages/ads/test_network.h"
#include "packages/vehicle/ai_driver.h"
#include "packages/vehicle/vehicle_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "engine/core/world.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace {

bool Shown(const engine::Ref<engine::GameObject>& g) {
    const engine::GameObject* o = g.Get();
    return o && o->ActiveInHierarchy();
}

// Degrees between the truck's nose and the direction to `p`, on the ground plane.
float AngleOffNose(const engine::GameObject& truck, const glm::vec3& p, float& distance) {
    glm::vec3 d = p - truck.transform().Position();
    distance = glm::length(d);
    d.y = 0.f;
    glm::vec3 f = truck.transform().Forward();
    f.y = 0.f;
    if (glm::dot(d, d) < 1e-6f || glm::dot(f, f) < 1e-6f) return 180.f;
    const float c = glm::dot(glm::normalize(d), glm::normalize(f));
    return glm::degrees(std::acos(glm::clamp(c, -1.f, 1.f)));
}

}  // namespace

AutoplayBot* AutoplayBot::Begin() {
    if (AutoplayBot* b = Instance()) return b;
    return engine::GameObject::Create("AutoplayBot")->AddComponent<AutoplayBot>();
}

bool AutoplayBot::Ads() {
    // A scene without the consent object would be searched through every frame: look again only
    // now and then (the question waits with time stopped).
    const double now = engine::Time::RealTime();
    if (playMenus && now - m_lastConsentSearch >= kConsentSearchInterval) {
        if (SetUserAccessValueForAdNetworkds* consent = SetUserAccessValueForAdNetworkds::Instance()) {
            if (Shown(consent->consentPanelToEnable)) consent->SetConsentToYes();
        } else {
            m_lastConsentSearch = now;
        }
    }
    if (!pkg::ads::MediationSdk::AdShowing()) return false;
    // Watched to the end: a closed-early video would pay nothing. With the outcome panels left to
    // a script, so are the ads they bring.
    if (pressOutcome && pkg::ads::MediationSdk::CloseButtonShown()) pkg::ads::MediationSdk::PressClose();
    return true;
}

bool AutoplayBot::HoldsTheRun() const {
    if (!pressOutcome) return false;
    if (pkg::ads::MediationSdk::AdShowing()) return true;
    const GameObjectsContainer* reg = GameObjectsContainer::Instance();
    return reg && Shown(reg->ui.gameWinPanel) && Shown(reg->ui.watchVideo3xButton) && m_winVideoAsks < winVideoAsks;
}

bool AutoplayBot::WatchWinVideo(GameController& gc) {
    const GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg || !Shown(reg->ui.watchVideo3xButton) || m_winVideoAsks >= winVideoAsks) return false;
    const double now = engine::Time::RealTime();
    if (now - m_lastWinVideoAsk >= winVideoRetry) {
        m_lastWinVideoAsk = now;
        ++m_winVideoAsks;
        gc.ShowRewardedAdLevelWinPannel();
    }
    return true;
}

void AutoplayBot::Update() {
    if (Ads()) return;
    // The scene's name first: looking for a menu that is not there is a search of every object.
    if (engine::Engine::Get().Scenes().ActiveSceneName() == Constants::mainMenuName && MainMenu::Instance()) {
        if (playMenus) Menus();
        return;
    }
    GameController* gc = GameController::Instance();
    if (!gc || gc->StartedMode() < 0) return;
    if (gc != m_match.Get()) {
        m_match = gc;
        m_driver.Reset();
        m_panelSince = -1.0;
        m_pressed = false;
        m_retarget = 0.f;
        m_winVideoAsks = 0;
        m_lastWinVideoAsk = -1e9;
        m_ramp.Reset();
        m_ramps.clear();
        for (PerformStuntInstance* r : engine::TheWorld().FindObjectsOfType<PerformStuntInstance>()) m_ramps.emplace_back(r);
        m_sensorRange = -1.f;
    }
    Drive(*gc);
    Panels(*gc);
}

engine::GameObject* AutoplayBot::NearestEnemy(const engine::GameObject& truck) const {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return nullptr;
    engine::GameObject* best = nullptr;
    float bestD = 1e30f;
    const glm::vec3 p = truck.transform().Position();
    for (const auto& e : reg->enemiesCarContainer) {
        engine::GameObject* o = e.Get();
        if (!o || !o->ActiveInHierarchy()) continue;
        const DamageManager* dm = o->GetComponentInChildren<DamageManager>();
        if (dm && dm->HP <= 0.f) continue;
        const glm::vec3 d = o->transform().Position() - p;
        const float dd = glm::dot(d, d);
        if (dd < bestD) {
            bestD = dd;
            best = o;
        }
    }
    return best;
}

engine::GameObject* AutoplayBot::NearestPickUp(const engine::GameObject& truck, bool ammo, bool health) const {
    engine::GameObject* best = nullptr;
    float bestD = kPickUpReach * kPickUpReach;
    const glm::vec3 p = truck.transform().Position();
    for (PickUp* u : engine::TheWorld().FindObjectsOfType<PickUp>()) {
        const bool isAmmo = u->pickUpType == PickUp::PickUpType::Bullets || u->pickUpType == PickUp::PickUpType::Missile;
        const bool isHealth = u->pickUpType == PickUp::PickUpType::Health;
        if (!((ammo && isAmmo) || (health && isHealth))) continue;
        // A collected one has switched its trigger off.
        const engine::Collider* c = u->gameObject()->GetComponent<engine::Collider>();
        if (c && !c->Enabled()) continue;
        const glm::vec3 d = u->transform().Position() - p;
        const float dd = glm::dot(d, d);
        if (dd < bestD) {
            bestD = dd;
            best = u->gameObject();
        }
    }
    return best;
}

engine::GameObject* AutoplayBot::RampOnTheWay(const engine::GameObject& truck, const engine::GameObject* target) const {
    const glm::vec3 t = truck.transform().Position();
    glm::vec3 toTarget = target ? target->transform().Position() - t : truck.transform().Forward();
    toTarget.y = 0.f;
    const float targetDistance = target ? glm::length(toTarget) : 1e30f;
    if (glm::length(toTarget) < 1e-3f) return nullptr;
    // With the enemy close the fight comes first; farther off, a ramp toward it is worth the run.
    if (targetDistance < kRampFightDistance) return nullptr;
    const float now = static_cast<float>(engine::Time::GameTime());
    const auto deg = [](const glm::vec3& a, const glm::vec3& b) {
        return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)));
    };
    engine::GameObject* best = nullptr;
    float bestD = kRampReach;
    for (const auto& ref : m_ramps) {
        const PerformStuntInstance* r = ref.Get();
        if (!r || !(now > r->lastPerformedTime + PerformStuntInstance::kCooldown)) continue;
        glm::vec3 axis = r->transform().Forward();
        axis.y = 0.f;
        if (glm::dot(axis, axis) < 1e-6f) continue;
        axis = glm::normalize(axis);
        // The run-up starts well in front of the ramp, on its axis.
        glm::vec3 toStart = r->transform().Position() - axis * kRampRunUp - t;
        toStart.y = 0.f;
        const float d = glm::length(toStart);
        if (d > bestD || d > targetDistance) continue;
        if (d > 4.f && deg(toStart, toTarget) > kRampDetour) continue;
        best = r->gameObject();
        bestD = d;
    }
    return best;
}

void AutoplayBot::Drive(GameController& gc) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    GameStateHandler* state = GameStateHandler::Instance();
    if (!reg || !state) return;
    engine::GameObject* truck = reg->player.Get();
    if (!truck || !truck->ActiveInHierarchy()) return;
    const bool over = state->isLevelWinCalledFlag || state->isLevelFailedCalledFlag;

    pkg::vehicle::AIDriver* driver = m_driver.Get();
    if (!driver && !over) {
        driver = truck->GetComponent<pkg::vehicle::AIDriver>();
        if (!driver) driver = truck->AddComponent<pkg::vehicle::AIDriver>();
        driver->targetTag = "Enemy";
        driver->retargetToNearest = false;
        driver->tuning.aggression = 0.9f;
        // In the flag race whoever is in the way gets rammed, as the opponents do.
        if (gc.StartedMode() == 2) {
            driver->tuning.steerRoundVehicles = false;
            driver->tuning.arriveDistance = 1.f;
        }
        m_driver = driver;
        // The bot's hands replace the player's.
        for (PlayerDriveInput* in : engine::TheWorld().FindObjectsOfType<PlayerDriveInput>()) in->SetEnabled(false);
    }
    if (!driver) return;
    if (over) {
        driver->SetEnabled(false);
        return;
    }

    const bool flagMode = gc.StartedMode() == 2;
    m_retarget -= engine::Time::DeltaTime();
    engine::GameObject* target = driver->chaseTarget.Get();
    bool retarget = m_retarget <= 0.f || !target || !target->ActiveInHierarchy();
    if (flagMode && !retarget) {
        // A flag that has just come up is taken at once.
        const engine::GameObject* want = FlagModeTarget(*truck);
        retarget = want && want != target && want->CompareTag(Constants::flagTag);
    }
    if (retarget) {
        m_retarget = 0.5f;
        // Out of ammunition, or hurt with no kit: fetch some first when it is near enough.
        const bool noAmmo = PlayerPrefsHandler::BulletCount() == 0 && PlayerPrefsHandler::MissileCount() == 0;
        const DamageManager* dm = reg->Player_Damage_Component();
        const bool hurt = dm && dm->maxHP > 0 && dm->HP < 0.5f * static_cast<float>(dm->maxHP) &&
                          PlayerPrefsHandler::HealthCount() == 0;
        if (flagMode) {
            target = FlagModeTarget(*truck);
        } else {
            engine::GameObject* pickUp = (noAmmo || hurt) ? NearestPickUp(*truck, noAmmo, hurt) : nullptr;
            target = pickUp ? pickUp : NearestEnemy(*truck);
            // A ramp once chosen is kept until it has fired, the truck is past its lip, or it takes too long.
            engine::GameObject* ramp = m_ramp.Get();
            if (ramp) {
                const auto* r = ramp->GetComponent<PerformStuntInstance>();
                const float past = glm::dot(truck->transform().Position() - ramp->transform().Position(), ramp->transform().Forward());
                const double now = engine::Time::GameTime();
                if (pickUp || !r || r->lastPerformedTime >= static_cast<float>(m_rampSince) || past > 0.5f ||
                    now - m_rampSince > kRampGiveUp)
                    ramp = nullptr;
            }
            if (!ramp && !pickUp) {
                ramp = RampOnTheWay(*truck, target);
                if (ramp) m_rampSince = engine::Time::GameTime();
            }
            m_ramp = ramp;
            if (ramp) {
                if (!m_rampAim) m_rampAim = engine::GameObject::Create("RampAim");
                target = m_rampAim.Get();
            }
            // The ramp's own slope must not read as a wall to steer round.
            if (ramp && m_sensorRange < 0.f) {
                m_sensorRange = driver->tuning.sensorRange;
                driver->tuning.sensorRange = 0.f;
            } else if (!ramp && m_sensorRange >= 0.f) {
                driver->tuning.sensorRange = m_sensorRange;
                m_sensorRange = -1.f;
            }
        }
        driver->chaseTarget = target;
    }

    // Fire only what is lined up; the game's fire step spends the stored ammunition.
    bool bullets = false, missiles = false;
    if (flagMode) {
        // The flag is the target; the guns take whichever opponent is in front.
        if (engine::Time::TimeScale() > 0.5f) {
            bullets = LinedUpOpponent(*truck, bulletAngle, bulletRange) != nullptr;
            missiles = LinedUpOpponent(*truck, missileAngle, missileRange) != nullptr;
        }
    } else if (target && target->ActiveInHierarchy() && target->CompareTag("Enemy") && engine::Time::TimeScale() > 0.5f) {
        float dist = 0.f;
        const float off = AngleOffNose(*truck, target->transform().Position(), dist);
        bullets = off < bulletAngle && dist < bulletRange;
        missiles = off < missileAngle && dist < missileRange;
    }
    state->ShootBulletInputFlag = bullets;
    state->ShootMissileInputFlag = missiles;

    // On a ramp run: steer along the ramp's axis (a point ahead on it, never past the lip) and
    // boost once lined up, so the truck leaves the lip fast enough to fly.
    bool boost = false;
    if (engine::GameObject* ramp = m_ramp.Get(); ramp && m_rampAim) {
        const glm::vec3 lip = ramp->transform().Position();
        glm::vec3 axis = ramp->transform().Forward();
        axis.y = 0.f;
        axis = glm::normalize(axis);
        const glm::vec3 rel = truck->transform().Position() - lip;
        const float along = glm::dot(rel, axis);  // negative before the lip
        glm::vec3 side = rel - axis * along;
        side.y = 0.f;
        const bool lined = along < -6.f && glm::length(side) < 2.f + 0.2f * -along;
        if (lined) {
            // Onto the axis and up the middle, never aiming past the lip.
            m_rampAim->transform().SetPosition(lip + axis * std::min(along + 8.f, 6.f));
            float dist = 0.f;
            boost = glm::length(side) < 1.5f && AngleOffNose(*truck, lip + axis * 6.f, dist) < 8.f;
        } else {
            m_rampAim->transform().SetPosition(lip - axis * kRampRunUp);
        }
    }
    if (boost != m_rampBoost) {
        state->NOSInputFlag = boost;
        m_rampBoost = boost;
    }

    if (const DamageManager* dm = reg->Player_Damage_Component()) {
        if (dm->maxHP > 0 && dm->HP > 0.f && dm->HP < kitHealth * static_cast<float>(dm->maxHP) &&
            PlayerPrefsHandler::HealthCount() > 0)
            gc.RecoverHealth();
    }
}

void AutoplayBot::Panels(GameController& gc) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return;
    const UI& ui = reg->ui;
    // Offers are declined at once: the only video the bot watches is the win's.
    if (Shown(ui.recoverHealthPannel)) {
        if (auto* offer = ui.recoverHealthPannel->GetComponent<HealthRecoveryPannel>())
            offer->CancelHealthFill();
        else
            gc.BtnClick("btnNotNow");
    }
    if (Shown(ui.watchVideoToGetReward)) gc.BtnClick("btnNotNowRewarded");
    if (FlagPanels(gc)) return;
    // The free consumables of a win are taken (a win's panel: left to the script with the outcome).
    if (pressOutcome && Shown(ui.rewardPannel))
        if (auto* reward = ui.rewardPannel->GetComponent<RewardPannelController>())
            if (Shown(reward->claimButton)) reward->ClaimPannel();

    const bool win = Shown(ui.gameWinPanel) && Shown(ui.nextButton_LC);
    const bool fail = Shown(ui.gameOverPanel) || Shown(ui.gameOverPanelSurvivalMode);
    // The survival panel's buttons come back once its count-up has ended.
    if (Shown(ui.gameOverPanelSurvivalMode))
        if (auto* count = ui.gameOverPanelSurvivalMode->GetComponent<LevelFailControllerSurvivalMode>();
            count && !count->Finished())
            return;
    if (!win && !fail) {
        m_panelSince = -1.0;
        return;
    }
    if (m_pressed || !pressOutcome) return;
    // A win's triple reward is watched first, then the bot presses on.
    if (win && WatchWinVideo(gc)) return;
    const double now = engine::Time::RealTime();
    if (m_panelSince < 0.0) m_panelSince = now;
    if (now - m_panelSince < panelDelay) return;
    m_pressed = true;
    if (win)
        gc.NextPressedOnLevelWin();
    else
        gc.BtnClick("btnRetry");
}

bool AutoplayBot::StoreVideoReady() {
    // Asking starts a load when none is in flight, as the store's button would.
    ApplovinAdsController* ads = ApplovinAdsController::Instance();
    return ads && ads->IsRewardedAdAvailable();
}

bool AutoplayBot::StoreVideoMayFill() {
    const pkg::ads::TestNetwork* n = pkg::ads::TestNetwork::Current();
    return n && !n->Offline() && n->Fill() > 0.f && InternetReachability::IsReachable() &&
           ApplovinAdsController::Instance();
}

void AutoplayBot::MetaGame(MainMenu& menu) {
    const double now = engine::Time::RealTime();
    if (m_metaStep == 0) {
        // Today's daily reward, through the calendar's own claim button.
        menu.OpenDailyReward();
        if (auto* calendar = engine::FindObjectOfType<pkg::rewards::DailyRewards>(true))
            if (engine::Button* b = calendar->claimButton.Get(); b && b->Interactable()) b->Click();
        m_storeVideoSince = now;
    } else {
        // A store video, once the network has one loaded, so the paid path runs. The wait is
        // bounded, and a network that cannot fill (offline, no fill) is not waited on at all.
        if (!StoreVideoReady() && StoreVideoMayFill() && now - m_storeVideoSince < storeVideoWait) return;
        if (engine::GameObject* p = menu.dailyRewardPanel.Get()) p->SetActive(false);
        if (WatchVideoStore* store = WatchVideoStore::Instance()) {
            store->OpenWatchVideoStore();
            if (engine::GameObject* panel = store->storeInnerPanel.Get())
                if (engine::GameObject* b = panel->FindChild("Dialog/Offer0/btnWatchVideo0"))
                    if (engine::Button* button = b->GetComponent<engine::Button>()) button->Click();
            store->BackButtonClick();
            if (engine::GameObject* e = store->erroPanel.Get()) e->SetActive(false);
        }
    }
    ++m_metaStep;
}

void AutoplayBot::Menus() {
    MainMenu* menu = MainMenu::Instance();
    const double now = engine::Time::RealTime();
    if (now - m_lastMenuPress < menuStep) return;
    // A scene change is under way: nothing more to press here.
    if (SceneLoader* l = menu->loadingPanel.Get(); l && l->gameObject()->ActiveInHierarchy()) return;
    m_lastMenuPress = now;

    if (Shown(menu->policyPanel)) {
        menu->AcceptPolicy();
    } else if (Shown(menu->quitPanel)) {
        menu->QuitNo();
    } else if (VehicleSelection* vs = engine::FindObjectOfType<VehicleSelection>(); vs && Shown(menu->vehicleSelectionPanel)) {
        const int count = vs->VehicleCount();
        int newest = 0;
        for (int i = 0; i < count; ++i)
            if (vs->IsOwned(i)) newest = i;
        const int next = newest + 1;
        if (next < count && vs->coins >= vs->prices[static_cast<size_t>(next)]) {
            if (vs->currentVehicle != next)
                vs->SelectMonsterTruck(next);
            else
                vs->BuyVehicle();
        } else if (vs->currentVehicle != newest) {
            vs->SelectMonsterTruck(newest);
        } else {
            vs->Continue();
        }
    } else if (FlagOptions()) {
    } else if (LevelSelection* levels = engine::FindObjectOfType<LevelSelection>()) {
        const int furthest = std::clamp(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv() - 1, 0,
                                        GameController::kLastCareerLevel);
        if (PlayerPrefsHandler::SelectedLevel() != furthest)
            levels->SelectLevel(furthest);
        else
            levels->Play();
    } else if (Shown(menu->modePanel)) {
        // The mode the command line stored (--mode: survival, locked or not, or the flag mode),
        // else the career.
        menu->SelectMode(std::clamp(PlayerPrefsHandler::SelectedMode(), 0, 2));
    } else if (Shown(menu->mainPanel) && m_metaStep < 2) {
        MetaGame(*menu);
    } else if (Shown(menu->mainPanel)) {
        menu->Play();
    } else {
        // Something else is open (settings, inventory, a reward): back to the main panel.
        for (auto* panel : {&menu->settingsPanel, &menu->inventoryPannel, &menu->dailyRewardPanel})
            if (engine::GameObject* p = panel->Get()) p->SetActive(false);
        if (engine::GameObject* p = menu->mainPanel.Get()) p->SetActive(true);
    }
}

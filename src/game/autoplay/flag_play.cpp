// The bot in the flag mode: races for the flag like the opponents do, shoots the opponents it has
// lined up, presses start on the info panel and retry on the results.
#include "game/autoplay/autoplay_bot.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/modes/flag_mode_handler.h"
#include "game/menus/flag_mode_selection.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <cmath>

namespace {

bool Shown(const engine::Ref<engine::GameObject>& g) {
    const engine::GameObject* o = g.Get();
    return o && o->ActiveInHierarchy();
}

// A car without a DamageManager counts as alive as long as it is active, since it has no health to
// run out of.
bool Alive(const engine::GameObject* car) {
    if (!car || !car->ActiveInHierarchy()) return false;
    const DamageManager* dm = car->GetComponent<DamageManager>();
    return !dm || dm->HP > 0.f;
}

}  // namespace

// An active flag wins over every car, however near. Without one, a linear search picks the closest
// living opponent; null means there is no handler or nobody left alive.
engine::GameObject* AutoplayBot::FlagModeTarget(const engine::GameObject& truck) const {
    const FlagModeHandler* handler = FlagModeHandler::Instance();
    if (!handler) return nullptr;
    if (engine::GameObject* flag = handler->flagTransform.Get(); flag && flag->ActiveInHierarchy()) return flag;
    engine::GameObject* best = nullptr;
    float bestD2 = 1e30f;
    const glm::vec3 p = truck.transform().Position();
    for (const auto& ref : handler->enemyVehicles) {
        engine::GameObject* car = ref.Get();
        if (!Alive(car)) continue;
        const glm::vec3 d = car->transform().Position() - p;
        // Squared distances order the cars just as real ones would, without a square root. On a
        // tie the earlier car in the list stays.
        if (const float d2 = glm::dot(d, d); d2 < bestD2) {
            bestD2 = d2;
            best = car;
        }
    }
    return best;
}

// Works on the ground plane, so a height difference neither spoils the aim nor counts towards the
// range. Returns the first car in list order that fits, which need not be the nearest.
engine::GameObject* AutoplayBot::LinedUpOpponent(const engine::GameObject& truck, float angle, float range) const {
    const FlagModeHandler* handler = FlagModeHandler::Instance();
    if (!handler) return nullptr;
    glm::vec3 f = truck.transform().Forward();
    f.y = 0.f;
    // A truck standing on its nose or tail has almost no heading on the ground, and normalizing
    // that would divide by nearly zero.
    if (glm::dot(f, f) < 1e-6f) return nullptr;
    f = glm::normalize(f);
    const float cosLimit = std::cos(glm::radians(angle));
    for (const auto& ref : handler->enemyVehicles) {
        engine::GameObject* car = ref.Get();
        if (!Alive(car)) continue;
        glm::vec3 d = car->transform().Position() - truck.transform().Position();
        d.y = 0.f;
        const float dist = glm::length(d);
        if (dist < 1e-3f || dist > range) continue;
        // The cosine shrinks as the angle grows, hence >=. At 12 degrees the limit is about 0.978:
        // a car 60 m ahead and 10 m aside gives 60 / 60.8 = 0.986 and is taken.
        if (glm::dot(d / dist, f) >= cosLimit) return car;
    }
    return nullptr;
}

// Returns true during the delay as well, so the caller can tell a panel is up before anything has
// been pressed.
bool AutoplayBot::FlagPanels(GameController& gc) {
    GameObjectsContainer* reg = GameObjectsContainer::Instance();
    if (!reg) return false;
    const bool info = Shown(reg->ui.infoPanel);
    const bool results = Shown(reg->ui.flagsModeEndPanel);
    if (!info && !results) return false;
    const double now = engine::Time::RealTime();
    if (m_panelSince < 0.0) m_panelSince = now;
    if (now - m_panelSince < panelDelay) return true;
    // Back to "no wait running", so the next panel gets its own full delay.
    m_panelSince = -1.0;
    if (info) {
        gc.StartFlagMode();
    } else if (pressOutcome && !m_pressed) {
        // Latches the retry, so results that stay on screen are not pressed again.
        m_pressed = true;
        gc.BtnClick("btnRetry");
    }
    return true;
}

// Makes at most one press per call, so reaching the wanted count takes several calls; Select comes
// on the call that finds the count equal to it or stopped by a limit.
bool AutoplayBot::FlagOptions() {
    FlagModeSelection* options = engine::FindObjectOfType<FlagModeSelection>();
    if (!options) return false;
    if (options->opponentsCount < flagModeCars && options->opponentsCount < FlagModeSelection::kMaxOpponents)
        options->IncreaseOpponents();
    else if (options->opponentsCount > flagModeCars && options->opponentsCount > FlagModeSelection::kMinOpponents)
        options->DecreaseOpponents();
    else
        options->Select();
    return true;
}

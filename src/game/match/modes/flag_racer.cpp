/*
 * Chooses what an opponent's AI driver chases. Start fetches the driver, and every Update sets its
 * target: the flag while it is up, otherwise a rival that is kept for as long as it stays active.
 * The flag and the list of cars come from FlagModeHandler, the player's truck from the registry.
 */
#include "game/match/modes/flag_racer.h"

#include "game/match/game_objects_container.h"
#include "game/match/modes/flag_mode_handler.h"

#include "packages/vehicle/ai_driver.h"

#include "engine/core/game_object.h"

void FlagRacer::Start() {
    m_driver = GetComponent<pkg::vehicle::AIDriver>();
    if (pkg::vehicle::AIDriver* d = m_driver.Get()) d->tuning.steerRoundVehicles = false;
}

engine::GameObject* FlagRacer::NearestRival() const {
    const FlagModeHandler* handler = FlagModeHandler::Instance();
    const GameObjectsContainer* reg = GameObjectsContainer::Instance();
    const glm::vec3 p = transform().Position();
    engine::GameObject* best = nullptr;
    // Distances are compared squared, so 60 m becomes 3600. Starting from the range means a car at
    // 60 m or beyond is not picked, and null comes back when nobody is closer.
    float bestD2 = huntRange * huntRange;
    auto consider = [&](engine::GameObject* car) {
        // The handler's list contains this car too, at distance 0, so it has to be left out.
        if (!car || car == gameObject() || !car->ActiveInHierarchy()) return;
        const glm::vec3 d = car->transform().Position() - p;
        const float d2 = glm::dot(d, d);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = car;
        }
    };
    if (reg) consider(reg->player.Get());
    if (handler)
        for (const auto& ref : handler->enemyVehicles) consider(ref.Get());
    return best;
}

void FlagRacer::Update() {
    pkg::vehicle::AIDriver* driver = m_driver.Get();
    const FlagModeHandler* handler = FlagModeHandler::Instance();
    if (!driver || !handler) return;
    engine::GameObject* flag = handler->flagTransform.Get();
    if (flag && flag->ActiveInHierarchy()) {
        if (driver->chaseTarget.Get() != flag) driver->chaseTarget = flag;
        return;
    }
    engine::GameObject* current = driver->chaseTarget.Get();
    // Keeping an active rival stops the target from flipping between two cars at similar
    // distances. If the target is still the hidden flag, a rival is looked for; when none is in
    // range the target stays and the search runs again next frame.
    if (current && current != flag && current->ActiveInHierarchy()) return;
    if (engine::GameObject* rival = NearestRival()) driver->chaseTarget = rival;
}

/*
 * Picks a random reward from the scene's list, probes for ground along the car's down axis and
 * creates the reward there. The probe's result stays in lastProbe and decides the placement.
 */
#include "game/world/reward_on_death.h"

#include "game/world/match_hooks.h"
#include "game/world/scene_link.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"

void RewardOnDeath::GiveReward() {
    WorldScene* scene = SceneLink<WorldScene>::Get();
    if (!scene) return;
    const auto& rewards = scene->RewardsOnKill();
    // An empty list must stop here, since there would be no valid index to draw.
    if (rewards.empty()) return;
    const auto pick = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(rewards.size())));

    // Resetting first keeps a miss from showing the point and normal of an earlier hit.
    lastProbe = Probe{};
    lastProbe.origin = transform().Position();
    lastProbe.direction = -transform().Up();
    engine::RaycastHit hit;
    lastProbe.hit = engine::Physics::Raycast(lastProbe.origin, lastProbe.direction, hit, kProbeLength,
                                             engine::Physics::kDefaultRaycastLayers);
    if (lastProbe.hit) {
        lastProbe.point = hit.point;
        lastProbe.normal = hit.normal;
    }

    engine::GameObject* reward = engine::Engine::Get().GetWorld().Instantiate(rewards[pick]);
    if (!reward) return;
    engine::Transform& t = reward->transform();
    if (lastProbe.hit) {
        t.SetPosition(lastProbe.point);
        t.SetRotation(engine::LookRotation(lastProbe.normal));
    } else {
        // Uses the world's vertical, unlike the probe: a car at height 2 drops its reward at 1.5,
        // however it is tilted.
        t.SetPosition(lastProbe.origin - glm::vec3(0.f, kDropWithoutGround, 0.f));
    }
    rewardInstantiated = reward;
}

/*
 * Counts hits on a wheel's trigger and, once its health is used up, replaces the wheel with a
 * loose physics copy. OnTriggerEnter does both jobs in one pass: first the timed damage, then the
 * one-time detachment. The copy is finished from the wheel's placement before the wheel itself is
 * hidden.
 */
#include "game/world/hazards/tyres_damage_manager.h"

#include "game/world/hazards/blast_shake.h"
#include "game/world/pickups/effect_copy.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#include <algorithm>

void TyresDamageManager::OnTriggerEnter(engine::Collider* other) {
    const float now = static_cast<float>(engine::Time::GameTime());
    // The clock moves on only with a counted hit, so contacts inside the half second are ignored
    // and do not extend it. From 100 health, five counted hits reach 0.
    if (other && now > lastDamageTime + kHitSpacing) {
        const std::string& tag = other->gameObject()->Tag();
        if (std::find(tagsToDetect.begin(), tagsToDetect.end(), tag) != tagsToDetect.end()) {
            Health -= kHitDamage;
            lastDamageTime = now;
        }
    }
    if (Health > 0.f || isDamaged) return;

    engine::GameObject* wheel = gameObject();
    // The loose copy: the wheel's look at its world placement, free of the car, with a ball and a
    // body of its own so it bounces away as debris.
    engine::GameObject* copy = CopyEffectObject(wheel, nullptr);
    copy->SetName(wheel->Name() + " (loose)");
    copy->transform().SetPositionAndRotation(wheel->transform().Position(), wheel->transform().Rotation());
    // World scale becomes local scale because the copy no longer has the car's parents to scale
    // it.
    copy->transform().SetLocalScale(wheel->transform().LossyScale());
    copy->SetTag("Untagged");
    copy->SetLayerRecursively(engine::Layers::DeadVehicle);
    auto* ball = copy->AddComponent<engine::SphereCollider>();
    ball->SetRadius(0.45f);
    auto* body = copy->AddComponent<engine::Rigidbody>();
    body->SetMass(40.f);
    copy->SetActive(true);
    newTyre = copy;

    wheel->SetActive(false);
    if (engine::GameObject* wc = wheelCollider.Get()) wc->transform().SetLocalScale(glm::vec3(kStubScale));
    isDamaged = true;
    pkg::fx::SoundEffects::Play("WheelOff", copy->transform().Position());
    BlastShake::At(copy->transform().Position(), BlastShake::kWheel);
}

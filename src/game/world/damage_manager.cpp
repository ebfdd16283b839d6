/*
 * Holds a vehicle's health and carries it from hit to wreck. Damage comes in as a message, a
 * direct call or another vehicle's Ram, and lowers HP in one of the ApplyDamage variants, which
 * either offer the player a rescue through the match or call Dead. Dead builds a separate wreck,
 * reports to the match, raises the death event and then removes or switches off the vehicle. The
 * match and the scene are looked up through SceneLink at each use and may be absent, so those
 * calls are guarded.
 */
#include "game/world/damage_manager.h"

#include "game/audio/sound_manger_gp.h"
#include "game/world/constants.h"
#include "game/world/enemy_dead_ai.h"
#include "game/world/match_hooks.h"
#include "game/world/reward_on_death.h"
#include "game/world/scene_link.h"
#include "game/world/stress_receiver.h"

#include "packages/fx/haptics.h"
#include "packages/fx/shatter.h"
#include "packages/fx/sound_effects.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/weapons/damage.h"
#include "packages/weapons/pool_manager.h"
#include "packages/weapons/weapon_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"

#include <any>
#include <cctype>
#include <cmath>
#include <string>

namespace {

const glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};
const glm::vec4 kYellow{1.f, 0.92f, 0.016f, 1.f};
const glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}

bool IsActive(const engine::Ref<engine::GameObject>& g) {
    engine::GameObject* o = g.Get();
    return o && o->ActiveInHierarchy();
}

void ShowText(const engine::Ref<engine::Text>& t, const std::string& text, const glm::vec4& colour) {
    if (engine::Text* x = t.Get()) {
        x->SetText(text);
        x->SetColor(colour);
    }
}

void SetLow(const WorldScene& scene, bool low) {
    if (engine::GameObject* b = scene.HealthRecoveryButton().Get())
        if (auto* anim = b->GetComponent<engine::Animator>()) anim->SetBool("low", low);
}

DamageListener* Match() { return SceneLink<DamageListener>::Get(); }
WorldScene* Scene() { return SceneLink<WorldScene>::Get(); }

float Speed(const engine::Rigidbody* b) { return b ? glm::length(b->Velocity()) : 0.f; }

}  // namespace

// The angle is between the two forward directions, so 0 means the same heading and 180 head-on;
// exactly 60 is already a good hit and exactly 120 a bad one. With hitDamage 25 the faster vehicle
// deals 25, 17.5 or 7.5. The slower one deals 12, 8.75 or 3.75: the first is halved as an integer
// and loses its fraction.
DamageManager::RamHit DamageManager::RamDamage(int hitDamage, float angle, bool faster) {
    RamHit hit;
    if (angle < 60.f) {
        hit.amount = faster ? static_cast<float>(hitDamage) : static_cast<float>(hitDamage / 2);
        hit.banner = "MAX DAMAGE";
        hit.colour = kRed;
        hit.perfect = true;
    } else if (angle < 120.f) {
        hit.amount = static_cast<float>(hitDamage) * 0.7f * (faster ? 1.f : 0.5f);
        hit.banner = "GOOD HIT";
        hit.colour = kYellow;
    } else {
        hit.amount = static_cast<float>(hitDamage) * 0.3f * (faster ? 1.f : 0.5f);
        hit.banner = "BAD HIT";
        hit.colour = kWhite;
    }
    return hit;
}

// Empty names fall back to the default words, so two empty strings give "YOU RAMMED AN ENEMY".
std::string DamageManager::WhoRammedWhom(const std::string& rammer, const std::string& rammed) {
    auto upper = [](std::string t) {
        // toupper is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast to unsigned first.
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    };
    return upper(rammer.empty() ? "YOU" : rammer) + " RAMMED " + upper(rammed.empty() ? "AN ENEMY" : rammed);
}

float DamageManager::Now() { return static_cast<float>(engine::Time::GameTime()); }

bool DamageManager::IsPlayer() const { return gameObject()->CompareTag(Constants::playerTag); }
bool DamageManager::IsEnemy() const { return gameObject()->CompareTag(Constants::enemyTag); }

void DamageManager::Awake() {
    m_body = GetComponent<engine::Rigidbody>();
    m_vehicle = GetComponent<pkg::vehicle::VehicleController>();
    // The thresholds belong to the vehicle as built; later raises of HP (flag mode) leave them.
    maxHP = static_cast<int>(HP);
    smokeDamage = 0.25f * HP;
    tyresDamages = 0.25f * HP;
    // The payload type picks the overload: a damage message or a float takes the float path with
    // smoke, tyre and low-health banner, an int takes the shorter one. Other types are ignored.
    OnMessage(pkg::weapons::kApplyDamage, [this](const std::any& payload) {
        if (const auto* m = pkg::weapons::AsDamageMessage(payload))
            ApplyDamage(m->amount, m->attacker.Get());
        else if (const auto* i = std::any_cast<int>(&payload))
            ApplyDamage(*i);
        else if (const auto* f = std::any_cast<float>(&payload))
            ApplyDamage(*f, nullptr);
    });
}

void DamageManager::Start() {
    rewardOnDeath = GetComponent<RewardOnDeath>();
    if (rewardOnDeath) {
        // Captured as a reference that can turn null, so the listener doesn't depend on the
        // component's lifetime.
        engine::Ref<RewardOnDeath> dropper = rewardOnDeath;
        onDeathEvent.AddListener([dropper] {
            if (RewardOnDeath* r = dropper.Get()) r->GiveReward();
        });
    }
}

// Makes a vehicle that was switched off at death usable again: the death latch is cleared and
// health is full. It relies on maxHP from Awake.
void DamageManager::OnEnable() {
    m_died = false;
    HP = static_cast<float>(maxHP);
    if (engine::GameObject* t = tyre.Get()) t->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

// Limits the floating values to one per delayBetweenParticles. The ApplyDamage variants call it
// before their health check, so a hit on an enemy already below zero can still show one.
void DamageManager::ShowDamageValue() {
    if (!IsEnemy()) return;
    const float now = Now();
    if (now < lastParticleShow + delayBetweenParticles) return;
    lastParticleShow = now;
    if (DamageListener* match = Match()) match->PlayDamageValueParticles(transform().Position());
}

void DamageManager::UpdateHealthSlider() {
    if (DamageListener* match = Match()) match->UpdateHealthSlider();
}

void DamageManager::LowHealthBanner() {
    WorldScene* scene = Scene();
    if (!scene) return;
    const engine::Ref<engine::GameObject>& banner = scene->HealthInfoObject();
    // Integer division: a maxHP of 125 gives a limit of 12, not 12.5.
    const float low = static_cast<float>(maxHP / 10);
    if (HP > low) {
        if (IsActive(banner)) SetActive(banner, false);
        SetLow(*scene, false);
    } else if (!IsActive(banner)) {
        // The banner's own visibility serves as the memory of the low state, so text and animation
        // are set once on the way down and not on each hit.
        SetActive(banner, true);
        ShowText(scene->HealthInfoObjectText(), "LOW HEALTH, REFILL QUICKLY", kRed);
        SetLow(*scene, true);
    }
}

// The full hit path. Only a health below zero turns a hit away; at exactly zero it still counts.
void DamageManager::ApplyDamage(float amount, engine::GameObject* /*attacker*/) {
    ShowDamageValue();
    if (HP < 0.f) return;
    HP -= amount;
    if (engine::GameObject* t = tyre.Get(); t && t->ActiveInHierarchy() && HP < tyresDamages)
        t->transform().SetLocalEulerAngles({0.f, kBentTyreYaw, 0.f});
    SetActive(smoke, HP < smokeDamage);
    UpdateHealthSlider();
    if (IsPlayer()) LowHealthBanner();
    const float danger = static_cast<float>(maxHP / 20);
    const float now = Now();
    // At most one offer per kNearDeathSpacing. A hit inside that window skips this branch and
    // reaches the death check below, so the player can die there.
    if (HP <= danger && IsPlayer() && now > lastTimeHealthPannelShown + kNearDeathSpacing) {
        // The offer decides this hit: the truck lives on until the player answers it.
        lastTimeHealthPannelShown = now;
        if (DamageListener* match = Match()) match->IsNearToDieDangerHealthZone();
        return;
    }
    if (HP <= 0.f) Dead();
}

// Variant for plain int damage: it leaves smoke, tyre and low-health banner alone and has no
// spacing between offers. Once the win has started health still falls, but neither the offer nor
// the death follows.
void DamageManager::ApplyDamage(int damage) {
    ShowDamageValue();
    if (HP < 0.f) return;
    HP -= static_cast<float>(damage);
    UpdateHealthSlider();
    const MatchFlags* flags = SceneLink<MatchFlags>::Get();
    const bool won = flags && flags->LevelWinStarted();
    if (HP <= static_cast<float>(maxHP / 20) && IsPlayer() && !won) {
        if (DamageListener* match = Match()) match->IsNearToDieDangerHealthZone();
        return;
    }
    if (HP <= 0.f && !won) Dead();
}

// Has no check for the win and makes no offer, so it can destroy a vehicle where the int variant
// holds back.
void DamageManager::ApplyDamageOnLevelWin(int damage) {
    if (HP < 0.f) return;
    HP -= static_cast<float>(damage);
    if (HP <= 0.f) Dead();
}

void DamageManager::RecoverHealth(float _value) {
    HP += static_cast<float>(maxHP) * _value;
    if (HP > static_cast<float>(maxHP)) HP = static_cast<float>(maxHP);
    if (HP >= tyresDamages)
        if (engine::GameObject* t = tyre.Get()) {
            t->SetActive(true);
            t->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        }
    SetActive(smoke, HP <= smokeDamage);
    UpdateHealthSlider();
    if (pkg::vehicle::VehicleController* v = m_vehicle.Get()) v->RepairBody();
}

void DamageManager::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    // Ramming applies to any vehicle whose target is hit; the shatter and train reactions below
    // are for the player only.
    if (other->CompareTag(targetTag)) Ram(other, collision.rigidbody);
    if (!IsPlayer()) return;
    if (other->CompareTag(Constants::shatterTag)) {
        pkg::fx::Shatter(other);
    } else if (other->CompareTag(Constants::trainTag)) {
        const float now = Now();
        // Contacts with the train less than two seconds apart share one explosion and sound.
        if (now > lastCollisionTime + 2.f) {
            lastCollisionTime = now;
            WorldScene* scene = Scene();
            if (engine::GameObject* boom = scene ? scene->BoomParticle().Get() : nullptr)
                if (auto* ps = boom->GetComponent<engine::ParticleSystem>()) ps->Play();
            if (SoundMangerGP* sound = scene ? scene->SoundManagerGp().Get() : nullptr)
                sound->PlayGenericSound(scene->TrainHitClip());
        }
    }
}

void DamageManager::Ram(engine::GameObject* other, engine::Rigidbody* otherBody) {
    const glm::vec3 a = glm::normalize(other->transform().Forward());
    const glm::vec3 b = glm::normalize(transform().Forward());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that.
    const float angle = glm::degrees(std::acos(glm::clamp(glm::dot(a, b), -1.f, 1.f)));
    const float now = Now();
    // The one-second spacing covers only vibration, camera shake and sound; damage further down is
    // dealt on every contact.
    if (IsPlayer() && now > effectsTime + 1.f) {
        pkg::fx::Haptics::HeavyImpact();
        if (StressReceiver* shake = StressReceiver::Instance()) shake->InduceStress(kRamStress);
        if (WorldScene* scene = Scene())
            if (SoundMangerGP* sound = scene->SoundManagerGp().Get()) sound->PlayVehiclesHitSound();
        effectsTime = now;
    }
    // A missing body counts as speed 0, and a tie is not faster, so at equal speed this side deals
    // the reduced amount.
    const bool faster = Speed(m_body.Get()) > Speed(otherBody);
    const RamHit hit = RamDamage(hitDamage, angle, faster);
    if (IsPlayer() && faster) {
        WorldScene* scene = Scene();
        // A banner still on screen is left to finish, so a second ram in that time deals its
        // damage without a new text.
        if (scene && !IsActive(scene->DamageInfoObject())) {
            SetActive(scene->DamageInfoObject(), true);
            ShowText(scene->DamageInfoObjectText(), hit.banner, hit.colour);
            const DamageManager* rammed = other->GetComponent<DamageManager>();
            if (engine::Text* who = scene->DamageInfoWhoText().Get())
                who->SetText(WhoRammedWhom("YOU", rammed ? rammed->displayName : std::string()));
            if (engine::GameObject* line = scene->DamageInfoWhoObject().Get()) {
                line->SetActive(false);  // from the start, with its banner
                line->SetActive(true);
            }
            if (hit.perfect) pkg::fx::SoundEffects::Play("Perfect", transform().Position());
        }
    }
    // Damage goes to the other vehicle only; what this one suffers has to come from the other's
    // own Ram.
    if (DamageManager* target = other->GetComponent<DamageManager>()) target->ApplyDamage(hit.amount, nullptr);
}

// The latch keeps a second call from paying out or breaking the vehicle apart twice, for instance
// when a listener deals more damage during the death. OnEnable releases it.
void DamageManager::Dead() {
    if (m_died) return;
    m_died = true;
    engine::World& world = engine::Engine::Get().GetWorld();
    engine::GameObject* self = gameObject();
    const glm::vec3 pos = transform().Position();
    const glm::quat rot = transform().Rotation();
    // The wreck is an object of its own, so the debris can outlast the vehicle destroyed at the
    // end.
    engine::GameObject* wreck = engine::GameObject::Create(self->Name() + " wreck");
    wreck->transform().SetPositionAndRotation(pos, rot);

    if (!Effect.empty()) {
        pkg::weapons::PoolManager* pool = pkg::weapons::PoolManager::Instance();
        // A pooled effect stays outside the wreck, since destroying the wreck would take the
        // pool's object with it; an instantiated one is parented there and goes along. Debris is
        // tinted only if the paint colour has some alpha.
        if (pool && pool->IsPoolable(Effect)) {
            engine::GameObject* boom = pool->Spawn(Effect, pos, rot);
            if (boom && paintColour.a > 0.f) pkg::weapons::TintExplosionDebris(*boom, paintColour);
        } else if (world.HasTemplate(Effect)) {
            world.Instantiate(Effect, pos, rot, wreck);
        } else {
            engine::Log::Warning("{}: no death effect template '{}'", self->Name(), Effect);
        }
    }

    // What a death is worth is the match's to say (its mode's); without a match an enemy only
    // leaves the live list.
    DamageListener* match = Match();
    // Asked before the death is reported, so nothing the report changes can alter the answer used
    // at the end.
    const bool keep = match && match->KeepsDeadVehicles();
    if (IsPlayer()) {
        if (match) match->PlayerDead(*this);
    } else if (IsEnemy()) {
        pkg::fx::SoundEffects::Play("EnemyKilled", pos);
        if (match)
            match->EnemyDead(*this);
        else if (EnemyDeadAI* ai = GetComponent<EnemyDeadAI>())
            ai->OnDead.Invoke();
    }

    // Break apart: pieces of the vehicle's own meshes; a deactivated vehicle leaves none.
    pkg::fx::ShatterOptions shatter;
    shatter.hideOriginal = false;
    shatter.layer = engine::Layers::DeadVehicle;
    shatter.lifetime = 0.f;  // the wreck container owns their lifetime
    if (engine::GameObject* debris = pkg::fx::Shatter(self, shatter))
        debris->transform().SetParent(&wreck->transform(), true);

    // Listeners such as the reward drop run while the vehicle is still in place, before it is
    // switched off or destroyed below.
    onDeathEvent.Invoke();
    if (doDestroyOnDead) {
        world.Destroy(wreck, kWreckLifetime);
        // The wreck burns down before it goes (the fire is the pool's, not under the wreck).
        pkg::weapons::SpawnWreckFire(pos, kWreckLifetime - kWreckFireDieDown);
    }
    self->SendMessage("OnDead");
    if (doDestroyOnDead) {
        // A match that keeps dead vehicles gets this one switched off rather than destroyed, so
        // enabling it later brings it back with full health.
        if (keep)
            self->SetActive(false);
        else
            world.Destroy(self);
    }
}

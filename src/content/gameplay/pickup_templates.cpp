// Collectible templates: placement root -> holder -> pickup (component, trigger, sound), whose
// first child is the model the pickup hides when collected; plus kill rewards and death bursts.
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/pickup_models.h"
#include "content/gameplay/pickup_visuals.h"
#include "content/gameplay/template_names.h"

#include "game/match/prefabs_container.h"
#include "game/world/pickups/coins_pick_up.h"
#include "game/world/pickups/items.h"
#include "game/world/pickups/pick_up.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sounds.h"
#include "engine/core/game_object.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_presets.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <functional>
#include <string>

namespace content {
namespace {

using engine::GameObject;
namespace look = pickup_look;
namespace names = templates;

// Height of the pickup above its placement (the ground), and the trigger's reach: a truck's body
// rides about 1.5 m up, so this catches it anywhere it touches the model.
constexpr float kFloat = 1.f;
constexpr float kTriggerRadius = 1.6f;
// Models are made at about a metre; this reads better next to a four-metre truck.
constexpr float kModelScale = 1.4f;

GameObject* PartObject(const char* name, const look::Part& p, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(p.position);
    g->transform().SetLocalEulerAngles(p.euler);
    g->transform().SetLocalScale(p.scale);
    g->AddComponent<engine::MeshRenderer>(p.mesh, p.material);
    return g;
}

// root -> holder -> pickup (trigger, sound; the component is added by the caller) -> model.
// For a kill reward the root faces its forward axis up and the holder turns back upright, so
// the reward stands on whatever ground its root's forward is turned to.
GameObject* BuildPickup(const std::string& name, const look::Look& l, bool reward, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    GameObject* holder = GameObject::Create("Holder", root);
    if (reward) {
        root->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
        holder->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});
    }
    GameObject* pickup = GameObject::Create("PickUp", holder);
    pickup->transform().SetLocalPosition({0.f, kFloat, 0.f});
    auto* trigger = pickup->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(kTriggerRadius);
    trigger->SetIsTrigger(true);
    auto* audio = pickup->AddComponent<engine::AudioSource>();
    audio->SetPlayOnAwake(false);

    GameObject* model = PartObject("Model", l.main, pickup);
    model->transform().SetLocalScale(l.main.scale * kModelScale);
    auto* spin = model->AddComponent<PickupSpin>();
    spin->degreesPerSecond = l.spin;
    spin->phase = static_cast<float>(name.size()) * 0.37f;
    auto* show = model->AddComponent<ShowWithRenderer>();
    int i = 0;
    for (const look::Part& p : l.decor) show->followers.push_back(PartObject(("Part" + std::to_string(i++)).c_str(), p, model));
    // The ring stays flat on the ground while the model turns above it.
    GameObject* ring = PartObject("GroundRing", look::GroundRing(l.glow, 0.06f - kFloat), pickup);
    ring->transform().SetLocalScale(ring->transform().LocalScale() * glm::vec3(kModelScale, 1.f, kModelScale));
    show->followers.push_back(ring);
    return root;
}

PickUp* AddConsumable(GameObject* root, PickUp::PickUpType type) {
    GameObject* pickup = root->FindChild("Holder/PickUp");
    auto* p = pickup->AddComponent<PickUp>();
    p->pickUpType = type;
    p->pickUpSound = engine::Sounds::Get("pickup");
    return p;
}

void RegisterConsumable(const std::string& name, PickUp::PickUpType type, look::Look (*looks)(), bool reward) {
    engine::TheWorld().RegisterTemplate(name, [name, type, looks, reward](GameObject* parent) {
        GameObject* root = BuildPickup(name, looks(), reward, parent);
        AddConsumable(root, type);
        return root;
    });
}

void RegisterItem(const std::string& name, Items::ItemType type, look::Look (*looks)(), bool reward) {
    engine::TheWorld().RegisterTemplate(name, [name, type, looks, reward](GameObject* parent) {
        GameObject* root = BuildPickup(name, looks(), reward, parent);
        root->FindChild("Holder/PickUp")->AddComponent<Items>()->itemType = type;
        return root;
    });
}

// Particles at a local offset under `parent` (SpawnParticles places in world space, and a template
// may be built under a parent anywhere).
engine::ParticleSystem* Fx(const engine::ParticleSettings& s, const glm::vec3& local, GameObject* parent,
                           const char* name) {
    engine::ParticleSystem* ps = engine::SpawnParticles(s, glm::vec3(0.f), parent, name);
    ps->transform().SetLocalPosition(local);
    return ps;
}

// A one-shot copy of a looping preset: emits for `seconds`, and its last particles are gone
// before the kill rule removes the effect at 3 s.
engine::ParticleSettings Burst(engine::ParticleSettings s, float seconds) {
    s.looping = false;
    s.duration = seconds;
    s.destroyWhenDone = true;
    s.startLifetime.max = std::min(s.startLifetime.max, 2.8f - seconds);
    s.startLifetime.min = std::min(s.startLifetime.min, s.startLifetime.max * 0.7f);
    return s;
}

void RegisterCoin() {
    engine::TheWorld().RegisterTemplate(names::kCoin, [](GameObject* parent) {
        GameObject* root = BuildPickup(names::kCoin, look::Coin(), false, parent);
        GameObject* pickup = root->FindChild("Holder/PickUp");
        auto* coin = pickup->AddComponent<CoinsPickUp>();
        coin->pickUpSound = engine::Sounds::Get("coin");
        // A golden sparkle, reused each time the coin is collected.
        engine::ParticleSettings s = engine::ParticlePresets::Sparks();
        s.destroyWhenDone = false;
        s.startColor = {1.f, 0.85f, 0.3f, 1.f};
        s.startSpeed = {2.f, 5.f};
        s.gravityModifier = 0.3f;
        s.bursts = {{0.f, 30, 1, 0.f}};
        engine::ParticleSystem* fx = Fx(s, glm::vec3(0.f), pickup, "CoinSparkle");
        fx->gameObject()->SetActive(false);
        coin->coinsParticleEffect = fx->gameObject();
        return root;
    });
}

void RegisterDeathEffect(const std::string& name, const std::function<void(GameObject*)>& fill) {
    engine::TheWorld().RegisterTemplate(name, [name, fill](GameObject* parent) {
        GameObject* root = GameObject::Create(name, parent);
        fill(root);
        return root;
    });
}

void RegisterDeathEffects() {
    using engine::ParticlePresets::Explosion;
    using engine::ParticlePresets::Smoke;
    using engine::ParticlePresets::Sparks;
    RegisterDeathEffect(names::kDeathEffectExplosion, [](GameObject* root) {
        Fx(Explosion(), {0.f, 1.f, 0.f}, root, "Fireball");
        Fx(Sparks(), {0.f, 1.f, 0.f}, root, "Sparks");
        engine::ParticleSettings smoke = Burst(Smoke(), 0.8f);
        smoke.startColor = {0.2f, 0.2f, 0.2f, 1.f};
        Fx(smoke, {0.f, 0.8f, 0.f}, root, "Smoke");
    });
    RegisterDeathEffect(names::kDeathEffectFireBurst, [](GameObject* root) {
        engine::ParticleSettings fire = Explosion();
        fire.startColor = {1.f, 0.6f, 0.2f, 1.f};
        fire.startSpeed = {1.5f, 4.f};
        fire.constantForce = {0.f, 5.f, 0.f};
        fire.bursts = {{0.f, 40, 3, 0.25f}};
        Fx(fire, {0.f, 0.6f, 0.f}, root, "Flames");
        engine::ParticleSettings smoke = Burst(Smoke(), 1.2f);
        smoke.startColor = {0.12f, 0.11f, 0.1f, 1.f};
        smoke.rateOverTime = 30.f;
        Fx(smoke, {0.f, 1.2f, 0.f}, root, "BlackSmoke");
    });
    // The biggest: kept last, out of the kill rule's draw (it picks among all but the last).
    RegisterDeathEffect(names::kDeathEffectBigBlast, [](GameObject* root) {
        engine::ParticleSettings blast = Explosion();
        blast.startSize = {2.f, 4.f};
        blast.startSpeed = {6.f, 14.f};
        blast.bursts = {{0.f, 110, 1, 0.f}};
        blast.maxParticles = 160;
        Fx(blast, {0.f, 1.f, 0.f}, root, "Blast");
        engine::ParticleSettings sparks = Sparks();
        sparks.bursts = {{0.f, 80, 1, 0.f}};
        Fx(sparks, {0.f, 1.f, 0.f}, root, "Sparks");
        Fx(Burst(Smoke(), 1.5f), {0.f, 1.f, 0.f}, root, "Smoke");
    });
}

}  // namespace

void RegisterPickupTemplates(const ContentDb&) {
    using PT = PickUp::PickUpType;
    using IT = Items::ItemType;
    for (bool reward : {false, true}) {
        RegisterConsumable(reward ? names::kRewardHealth : names::kPickUpHealth, PT::Health, look::HealthKit, reward);
        RegisterConsumable(reward ? names::kRewardBullets : names::kPickUpBullets, PT::Bullets, look::BulletCrate,
                           reward);
        RegisterConsumable(reward ? names::kRewardMissile : names::kPickUpMissile, PT::Missile, look::MissilePack,
                           reward);
        RegisterConsumable(reward ? names::kRewardNOS : names::kPickUpNOS, PT::NOS, look::NitroCan, reward);
    }
    RegisterItem(names::kItemHealth, IT::Health, look::HealthItem, false);
    RegisterItem(names::kItemMoneyBriefcase, IT::MoneyBriefcase, look::Briefcase, false);
    RegisterItem(names::kItemMoneyPack, IT::MoneyPack, look::MoneyPack, false);
    RegisterItem(names::kRewardMoneyPack, IT::MoneyPack, look::MoneyPack, true);
    RegisterItem(names::kItemShowRewardedVideo, IT::ShowRewardedVideo, look::VideoItem, false);
    RegisterCoin();
    RegisterDeathEffects();
}

void FillPickupPrefabs(PrefabsContainer& prefabs) {
    prefabs.rewardsOnKill = {names::kRewardHealth, names::kRewardBullets, names::kRewardMissile, names::kRewardNOS,
                             names::kRewardMoneyPack};
    prefabs.deathEffectsParticles = {names::kDeathEffectExplosion, names::kDeathEffectFireBurst,
                                     names::kDeathEffectBigBlast};
    prefabs.healthPickupAudioClip = engine::Sounds::Get("pickup");
}

}  // namespace content

#pragma once
// A physics scene for weapon tests: a "truck" (kinematic box body) with a rig and launchers, and
// targets whose root records every "ApplyDamage" it receives.
#include "engine/core/game_object.h"
#include "packages/weapons/damage.h"
#include "packages/weapons/launcher.h"
#include "packages/weapons/weapon_rig.h"
#include "support/physics_fixture.h"

#include <any>
#include <vector>

namespace weapons_testing {

// Records the damage messages its object receives.
class DamageLog : public engine::Component {
public:
    std::vector<pkg::weapons::DamageMessage> hits;
    float Total() const {
        float t = 0.f;
        for (auto& h : hits) t += h.amount;
        return t;
    }

protected:
    void Awake() override {
        OnMessage(pkg::weapons::kApplyDamage,
                  [this](const std::any& a) {
                      if (const auto* m = pkg::weapons::AsDamageMessage(a)) hits.push_back(*m);
                  });
    }
};

struct Truck {
    engine::GameObject* root = nullptr;
    pkg::weapons::WeaponRig* rig = nullptr;
    std::vector<pkg::weapons::Launcher*> launchers;
    pkg::weapons::Launcher* gun() const { return launchers.at(0); }
};

class WeaponsTest : public testing_support::PhysicsTest {
protected:
    // A 2 x 1 x 3 kinematic box at `pos` facing +Z, with a rig child holding one launcher per
    // type; each launcher has a muzzle 2 m ahead of the body, 1 m up. No spread, no auto-aim.
    Truck MakeTruck(const glm::vec3& pos, std::vector<int> types = {pkg::weapons::kBullets}, bool showHud = false) {
        using namespace engine;
        Truck t;
        t.root = GameObject::Create("Truck");
        t.root->transform().SetPosition(pos);
        t.root->AddComponent<BoxCollider>()->SetSize({2.f, 1.f, 3.f});
        t.root->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* rigObj = GameObject::Create("Rig", t.root);
        t.rig = rigObj->AddComponent<pkg::weapons::WeaponRig>();
        t.rig->showHud = showHud;
        for (size_t i = 0; i < types.size(); ++i) {
            GameObject* g = GameObject::Create(types[i] == pkg::weapons::kMissiles ? "Launcher" : "Gun", rigObj);
            g->transform().SetLocalPosition({static_cast<float>(i) * 0.6f, 1.f, 0.f});
            GameObject* m = GameObject::Create("Muzzle", g);
            m->transform().SetLocalPosition({0.f, 0.f, 3.5f});
            auto* l = g->AddComponent<pkg::weapons::Launcher>();
            if (types[i] == pkg::weapons::kMissiles) pkg::weapons::UseMissileDefaults(*l);
            l->spread = 0.f;
            l->autoAimAngle = 0.f;
            t.launchers.push_back(l);
        }
        t.rig->RefreshLaunchers();
        return t;
    }

    // A target whose root logs damage and whose child carries a `size` box collider.
    DamageLog* MakeTarget(const glm::vec3& pos, const glm::vec3& size = glm::vec3(2.f), bool body = false) {
        using namespace engine;
        GameObject* root = GameObject::Create("Enemy");
        root->transform().SetPosition(pos);
        auto* log = root->AddComponent<DamageLog>();
        GameObject* hull = GameObject::Create("Hull", root);
        hull->AddComponent<BoxCollider>()->SetSize(size);
        if (body) {
            auto* rb = root->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetMass(500.f);
        }
        return log;
    }

    // Frames of one fixed step each until `seconds` of game time have passed.
    void Play(float seconds) { StepFor(seconds); }
};

}  // namespace weapons_testing

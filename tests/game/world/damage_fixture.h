#pragma once
// A started match with the HUD pieces the damage code writes, and vehicles built to order.
#include "../match/match_fixture.h"

#include "game/world/damage_manager.h"
#include "game/world/enemy_dead_ai.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "engine/ui/animator.h"

namespace damage_testing {

class DamageTest : public match_testing::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        using engine::GameObject;
        UI& ui = reg->ui;
        for (auto* o : {&ui.HealthInfoObject, &ui.DamageInfoObject, &ui.DamageInfoWhoObject, &ui.killPopUp}) {
            *o = GameObject::Create("Widget");
            (*o)->SetActive(false);
        }
        for (auto* t : {&ui.HealthInfoObjectText, &ui.DamageInfoObjectText, &ui.DamageInfoWhoText, &ui.totalKillText,
                        &ui.killPopUpText})
            *t = GameObject::Create("Label")->AddComponent<engine::Text>();
        ui.healthImage = GameObject::Create("Health")->AddComponent<engine::Image>();
        lowAnim = ui.healthRecoveryButton->AddComponent<engine::Animator>();
        StartMatch(LevelController::ArcadeMode);
        reg->levelController = engine::Engine::Get().GetWorld().FindObjectOfType<LevelController>();
        gc->onLevelWin.AddListener([this] { ++wins; });
        gc->onLevelFail.AddListener([this] { ++fails; });
        gc->onNearDeath.AddListener([this] { ++offers; });
        pkg::fx::SoundEffects::ClearHistory();
        RunFrames(1);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        MatchTest::TearDown();
    }

    // A vehicle with smoke and a wheel, created inactive so `hp` is its starting health.
    DamageManager* Vehicle(const std::string& tag, float hp = 100.f, bool enemyAi = false) {
        engine::GameObject* v = engine::GameObject::Create(tag + "Car");
        v->SetActive(false);
        v->SetTag(tag);
        auto* dm = v->AddComponent<DamageManager>();
        dm->HP = hp;
        dm->smoke = engine::GameObject::Create("Smoke", v);
        dm->smoke->SetActive(false);
        dm->tyre = engine::GameObject::Create("Tyre", v);
        dm->doDestroyOnDead = false;
        if (enemyAi) v->AddComponent<EnemyDeadAI>();
        v->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        v->SetActive(true);
        return dm;
    }
    // The player truck: registered so the health bar and the fail test read it.
    DamageManager* Player(float hp = 100.f) {
        DamageManager* dm = Vehicle("Player", hp);
        reg->player = dm->gameObject();
        return dm;
    }
    // `self` runs into `other`, both moving along their own forward axes at the given speeds.
    static void Collide(DamageManager* self, DamageManager* other) {
        engine::Collision c;
        c.gameObject = other->gameObject();
        c.transform = &other->gameObject()->transform();
        c.rigidbody = other->GetComponent<engine::Rigidbody>();
        self->OnCollisionEnter(c);
    }
    static void Drive(DamageManager* v, float speed, float yawDegrees) {
        v->transform().SetEulerAngles({0.f, yawDegrees, 0.f});
        v->GetComponent<engine::Rigidbody>()->SetVelocity(v->transform().Forward() * speed);
    }
    // Game time past the first offer's spacing, at normal speed again.
    void PastOfferSpacing() { RunFor(DamageManager::kNearDeathSpacing + 0.5f); }

    engine::Animator* lowAnim = nullptr;
    int wins = 0, fails = 0, offers = 0;
};

}  // namespace damage_testing
